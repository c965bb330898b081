/*
 * Frame timing and the handling of a lost device are tested with a scripted clock in place of real
 * time. A test queues readings, calls frame() and checks what the host was told to move and draw.
 * The timing state carries over between frames of one test, so each expected time depends on the
 * readings consumed before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "fake_host.hpp"
#include "platform/gfx/names.hpp"
#include "render/frame_cycle.hpp"
#include "support/recording_device_test.hpp"

namespace {

TEST(FrameTime, IsTheSignedDifferenceOfTwoReadingsClampedAtZero) {
    struct Case {
        std::uint32_t now, earlier, elapsed;
    };
    // The subtraction is done in 32 unsigned bits and then read as signed: 5 - 0xFFFFFFF0 wraps to
    // 21, while 960 - 1000 gives -40 and is clamped to 0. Going through float first would lose the
    // 3 added to 2^24.
    for (const Case& c : {Case{1000, 960, 40}, Case{5, 0xFFFFFFF0u, 21},  // across the 32-bit wrap
                          Case{960, 1000, 0},                             // a clock that stepped back
                          Case{(1u << 24) + 3, 1u << 24, 3},              // past 4.7 hours: still exact
                          Case{0x80000005u, 0x80000000u, 5}}) {
        EXPECT_EQ(render::elapsedBetween(c.now, c.earlier), c.elapsed) << c.now << " " << c.earlier;
    }
}

class FrameCycleTest : public fixtures::RecordingDeviceTest {
  protected:
    // The parameters are set in the constructor because the test framework runs it before SetUp.
    FrameCycleTest() { params_ = backBuffer(800, 600, true); }
    std::int32_t frame() {
        return render::renderFrame(
            device_.get(), host_, params_, timing_, [this] { return readings_.empty() ? now_ : next(); },
            false, pool_);
    }
    std::uint32_t next() {
        now_ = readings_.front();
        readings_.pop_front();
        return now_;
    }

    fixtures::FakeHost host_;
    render::FrameTiming timing_;
    std::deque<std::uint32_t> readings_;
    std::uint32_t now_ = 0;
};

TEST_F(FrameCycleTest, DrawsWithTheElapsedTimeAndCountsFramesForTheTimer) {
    timing_.lastFrameTime = 1000;
    readings_ = {1040, 1041, 1100, 1100};
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
    // Each frame takes two readings. The first frame gets 1040 - 1000 = 40 and stores 1041, so the
    // second gets 1100 - 1041 = 59.
    EXPECT_EQ(host_.moves,
              (std::vector<float>{40.0f, 59.0f}));  // from the second reading of the frame before
    EXPECT_EQ(timing_.frameParity, 1u);
    EXPECT_EQ(timing_.frameCount, 2u);
    render::onFrameRateTimer(timing_);
    EXPECT_EQ(timing_.framesPerSecond, 2u);
    EXPECT_EQ(timing_.frameCount, 0u);
    EXPECT_LT(render::renderFrame(
                  nullptr, host_, params_, timing_, [] { return 0u; }, false, pool_),
              0);
}

TEST_F(FrameCycleTest, AStoppedProcessResumesWithOneClampedFrame) {
    // SIGSTOP for an hour, then SIGCONT: the scene sees half a second, not an hour of catching up.
    timing_.longestFrameMs = render::kLongestMeasuredFrameMs;
    timing_.lastFrameTime = 1000;
    readings_ = {1040, 1040, 3601040, 3601040, 3601080, 3601080};
    frame();
    frame();
    frame();
    // The hour-long gap is cut to 500, yet the stored time still jumps to the real reading. The
    // third frame is therefore 3601080 - 3601040 = 40 again and no backlog remains.
    EXPECT_EQ(host_.moves, (std::vector<float>{40.0f, 500.0f, 40.0f}));
    // Fixed steps (recordings, stepped benchmarks) are given whole.
    timing_.longestFrameMs = 0;
    readings_ = {3701080, 3701080};
    frame();
    EXPECT_EQ(host_.moves.back(), 100000.0f);
}

TEST_F(FrameCycleTest, ALostDeviceSkipsFramesThenIsResetAndGetsItsStateBack) {
    record().cooperativeLevel = gfx::kErrDeviceLost;
    timing_.lastFrameTime = 0;
    timing_.frameParity = 0;
    readings_ = {10, 10};
    EXPECT_EQ(frame(), gfx::kErrDeviceLost);
    EXPECT_TRUE(host_.moves.empty());
    EXPECT_EQ(host_.renders, 0);

    record().cooperativeLevel = gfx::kErrDeviceNotReset;
    // The third reading is taken after the reset and becomes the new starting time. The frame that
    // performs the reset draws nothing and still returns the not-reset code.
    readings_ = {20, 20, 500};
    EXPECT_EQ(frame(), gfx::kErrDeviceNotReset);
    EXPECT_EQ(record().resetCount, 1u);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Device was lost.", "Try to restore.",
                                                   "<initDeviceObjects>", "Restore state to complete.", ""}));
    EXPECT_EQ(timing_.frameParity, 1u);
    EXPECT_EQ(timing_.lastFrameTime, 500u);
    EXPECT_TRUE(host_.moves.empty());

    // Drawing resumes, timed from the reset rather than across the time spent lost.
    readings_ = {540, 540};
    // The test does not put the cooperative level back itself; a result of 0 relies on the reset
    // having done so.
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(host_.moves, (std::vector<float>{40.0f}));
}

}  // namespace
