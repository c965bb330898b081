#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "render/texture_preparation.hpp"

namespace {

using render::TexturePreparation;

// A job's result carries its input back (its first byte as the width), so the order taken can be
// checked against the order asked.
gfx::PreparedTexture echo(const std::vector<std::uint8_t>& bytes) {
    gfx::PreparedTexture p;
    p.result = gfx::kOk;
    p.width = bytes.empty() ? 0 : bytes[0];
    return p;
}

TEST(TexturePreparationTest, HandsBackEveryJobInTheOrderAskedWhateverOrderTheyFinishIn) {
    TexturePreparation preparation(4, 0);
    std::vector<std::int32_t> tags;
    std::vector<std::uint32_t> widths;
    auto take = [&](std::int32_t tag, const gfx::PreparedTexture& p, const std::vector<std::uint8_t>& bytes) {
        tags.push_back(tag);
        widths.push_back(p.width);
        EXPECT_EQ(bytes.size(), 1u);  // the bytes stay with the job until it is taken
    };
    for (std::int32_t i = 0; i < 40; ++i) {
        // Early jobs take longest, so later ones finish first.
        preparation.submit(i, {static_cast<std::uint8_t>(i)}, [i](const std::vector<std::uint8_t>& b) {
            std::this_thread::sleep_for(std::chrono::microseconds((40 - i) * 50));
            return echo(b);
        });
        preparation.takeReady(take);
    }
    preparation.takeAll(take);
    ASSERT_EQ(tags.size(), 40u);
    for (std::int32_t i = 0; i < 40; ++i) {
        EXPECT_EQ(tags[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(widths[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i));
    }
    EXPECT_TRUE(preparation.empty());
}

TEST(TexturePreparationTest, HoldsNoMoreThanItsLimitOfPicturesAheadOfTheTaker) {
    constexpr std::size_t kLimit = 3;
    TexturePreparation preparation(2, kLimit);
    std::atomic<int> started{0};
    for (std::int32_t i = 0; i < 20; ++i) {
        preparation.submit(i, {1}, [&started](const std::vector<std::uint8_t>& b) {
            ++started;
            return echo(b);
        });
    }
    // Nothing is taken: the workers stop once the limit is prepared.
    for (int wait = 0; wait < 200 && started.load() < static_cast<int>(kLimit); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started.load(), static_cast<int>(kLimit));
    int taken = 0;
    preparation.takeAll([&](std::int32_t, const gfx::PreparedTexture&, const std::vector<std::uint8_t>&) {
        ++taken;
        EXPECT_LE(started.load(), taken + static_cast<int>(kLimit));
    });
    EXPECT_EQ(taken, 20);
}

TEST(TexturePreparationTest, EndsWithJobsStillQueued) {
    std::atomic<int> ran{0};
    {
        TexturePreparation preparation(2, 2);
        for (std::int32_t i = 0; i < 10; ++i) {
            preparation.submit(i, {}, [&ran](const std::vector<std::uint8_t>& b) {
                ++ran;
                return echo(b);
            });
        }
    }
    EXPECT_LE(ran.load(), 10);
}

}  // namespace
