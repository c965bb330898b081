#include <gtest/gtest.h>

#include "platform/activation_tracker.hpp"
#include "platform/clock.hpp"
#include "platform/held_keys.hpp"
#include "platform/timer_table.hpp"

namespace {

using platform::ActivationTracker;
using platform::Event;
using platform::TimerTable;

TEST(TimerTable, FiresEachPeriodOnceAndAcrossTheClockWrap) {
    TimerTable timers;
    const std::uint32_t start = 0xFFFFFF00u;  // 256 ms before the 32-bit wrap
    timers.set(1, 7, 1000, start);
    timers.set(1, 1, 500, start);
    Event e;
    EXPECT_FALSE(timers.takeDue(start + 499, e));
    ASSERT_TRUE(timers.takeDue(start + 500, e));
    EXPECT_EQ(e.kind, platform::EventKind::Timer);
    EXPECT_EQ(e.param, 1u);
    EXPECT_FALSE(timers.takeDue(start + 600, e));
    // Late by several periods: one event, and the next period starts now.
    ASSERT_TRUE(timers.takeDue(start + 5000, e));
    ASSERT_TRUE(timers.takeDue(start + 5000, e));
    EXPECT_FALSE(timers.takeDue(start + 5001, e));

    timers.set(1, 1, 500, start + 5000);  // setting again restarts it
    EXPECT_FALSE(timers.takeDue(start + 5400, e));
    timers.kill(1, 1);
    timers.killWindow(1);
    EXPECT_TRUE(timers.empty());
    // A clock that steps back never fires a timer early.
    timers.set(2, 3, 100, 5000);
    EXPECT_FALSE(timers.takeDue(4000, e));
}

TEST(ActivationTracker, FocusMovingBetweenOurOwnWindowsIsNoLoss) {
    ActivationTracker app(250);
    app.focusGained(1, 0);
    EXPECT_EQ(app.poll(1), std::optional<bool>(true));
    EXPECT_EQ(app.poll(2), std::nullopt);

    // Window 1 to window 2: the loss comes first.
    app.focusLost(1, 100);
    EXPECT_EQ(app.poll(101), std::nullopt);
    app.focusGained(2, 120);
    EXPECT_EQ(app.poll(1000), std::nullopt);

    // Or the gain first.
    app.focusGained(1, 2000);
    app.focusLost(2, 2001);
    EXPECT_EQ(app.poll(5000), std::nullopt);
    EXPECT_TRUE(app.active());

    // Focus leaves all of ours: reported once the grace has passed.
    app.focusLost(1, 6000);
    EXPECT_EQ(app.poll(6249), std::nullopt);
    EXPECT_EQ(app.poll(6250), std::optional<bool>(false));
    EXPECT_EQ(app.poll(9000), std::nullopt);
}

TEST(ActivationTracker, NothingIsLostBeforeItWasEverActive) {
    ActivationTracker app(250);
    app.focusLost(1, 0);
    EXPECT_EQ(app.poll(1000), std::nullopt);
    app.focusGained(1, 1000);
    app.windowGone(1, 1001);
    EXPECT_EQ(app.poll(5000), std::nullopt);
}

TEST(Clock, ElapsedTimeNeverGoesNegative) {
    EXPECT_EQ(platform::elapsedMilliseconds(1010, 1000), 10u);
    EXPECT_EQ(platform::elapsedMilliseconds(5, 0xFFFFFFFBu), 10u);
    EXPECT_EQ(platform::elapsedMilliseconds(1000, 1010), 0u);
    const std::uint32_t a = platform::timeGetTime();
    platform::sleepMilliseconds(5);
    EXPECT_GE(platform::elapsedMilliseconds(platform::timeGetTime(), a), 5u);
}

TEST(HeldKeys, AKeyHeldBeforeTheWindowsIsNoPressUntilItIsReleased) {
    platform::HeldKeys keys;
    constexpr std::uint32_t kCtrl = 224;
    constexpr std::uint32_t kShift = 225;
    constexpr std::uint32_t kA = 4;
    EXPECT_FALSE(keys.keyDown(kCtrl, false));  // held when the saver started
    EXPECT_FALSE(keys.keyDown(kShift, false));
    keys.windowEvent();
    EXPECT_FALSE(keys.keyDown(kCtrl, true));  // its auto-repeat
    EXPECT_TRUE(keys.keyDown(kA, false));     // another key is a press, repeats too
    EXPECT_TRUE(keys.keyDown(kA, true));
    keys.keyUp(kCtrl);
    EXPECT_TRUE(keys.keyDown(kCtrl, false));  // pressed again: a press
    EXPECT_TRUE(keys.keyDown(kCtrl, true));
    EXPECT_FALSE(keys.keyDown(kShift, true));  // still the one held at the start
}

}  // namespace
