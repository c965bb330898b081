/*
 * Checks media::crc32, its one-byte counterpart crc32Bytewise and the wrapper crc32Of against
 * fixed values and against each other. The first two take and return a raw running value, so a
 * caller starts from 0xFFFFFFFF and inverts the final result; crc32Of gives the finished checksum
 * directly.
 */
#include "media/crc32.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(Crc32, MatchesTheStandardCheckValues) {
    struct Case {
        std::string text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"foo\n", 0x7E3265A8u},
        {"file1\r\n", 0x7A197DBAu},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.text.data());
        EXPECT_EQ(media::crc32Of(p, c.text.size()), c.crc) << c.text;
        EXPECT_EQ(~media::crc32Bytewise(0xFFFFFFFFu, p, c.text.size()), c.crc) << c.text;
    }
}

// The fast paths take 16 and 64 bytes at a time: every length, alignment and running value must
// give what the one-byte step gives, and a value can be carried across calls of any split.
TEST(Crc32, FastPathEqualsTheByteStepAtEveryLengthAndOffset) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> data(1500);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(rng());
    }
    for (std::size_t offset = 0; offset < 8; ++offset) {
        // Steps by one up to 140, which covers each possible tail after zero, one and two 64-byte
        // blocks, then by 37, which shares no factor with 16 or 64 and so keeps changing the tail
        // length.
        for (std::size_t len = 0; len + offset <= data.size(); len += (len < 140 ? 1 : 37)) {
            const std::uint32_t init = static_cast<std::uint32_t>(rng());
            ASSERT_EQ(media::crc32(init, data.data() + offset, len),
                      media::crc32Bytewise(init, data.data() + offset, len))
                << "offset " << offset << " length " << len;
        }
    }
    const std::uint32_t whole = media::crc32(0xFFFFFFFFu, data.data(), data.size());
    for (std::size_t split : {1u, 7u, 8u, 9u, 63u, 64u, 150u, 1499u}) {
        // The value is handed on without inversion, which belongs only at the very end.
        const std::uint32_t first = media::crc32(0xFFFFFFFFu, data.data(), split);
        EXPECT_EQ(media::crc32(first, data.data() + split, data.size() - split), whole) << split;
    }
}

}  // namespace
