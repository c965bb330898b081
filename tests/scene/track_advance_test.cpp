#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "scene/camera_track_set.hpp"
#include "scene/track_geometry.hpp"
#include "track_file.hpp"

namespace {

using math::Vector3;
using tracktest::Track;

float angleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

struct HeadingCase {
    Vector3 d;
    float heading;
};

TEST(TrackHeading, FollowsTheQuadrantRuleAndTheZAxis) {
    const HeadingCase cases[] = {
        {{1, 0, 0}, 0.0f},      {{1, 0, 1}, 45.0f},       {{0, 0, 1}, 90.0f},   {{-1, 0, 1}, 135.0f},
        {{-1, 0, 0}, 180.0f},   {{-1, 0, -1}, 225.0f},    {{1, 0, -1}, 315.0f}, {{0, 0, -1}, -90.0f},
        {{-0.0f, 0, 1}, 90.0f}, {{-0.0f, 0, -1}, -90.0f},
    };
    for (const HeadingCase& c : cases) {
        EXPECT_NEAR(scene::heading(c.d), c.heading, 1e-4f) << c.d.x << " " << c.d.z;
    }
    // Straight up or down has no heading: the caller's current one stands.
    EXPECT_EQ(scene::heading({0, 1, 0}, 123.0f), 123.0f);
    EXPECT_NEAR(scene::elevation({0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(scene::elevation({0.70710678f, -0.70710678f, 0}), -45.0f, 1e-3f);
}

TEST(TrackPlace, StandsOnTheSegmentStartFacingAlongItOrAtItsTarget) {
    Track t = tracktest::straight({0, 0, 0}, {0, 0, 60}, 2);
    t.points[3].target = Vector3{0, 20, 50};
    t.points[3].pause = 1.5f;
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {t}));
    set.cursor().wrapped = true;

    ASSERT_TRUE(set.placeAtSegment(0, 0));
    EXPECT_FALSE(set.cursor().wrapped);
    EXPECT_FLOAT_EQ(set.cursor().yaw, 90.0f);
    EXPECT_FLOAT_EQ(set.cursor().pitch, 0.0f);

    ASSERT_TRUE(set.placeAtSegment(0, 1));
    EXPECT_FLOAT_EQ(set.cursor().eye.z, 30.0f);
    EXPECT_FLOAT_EQ(set.cursor().pauseRemaining, 1.5f);
    EXPECT_NEAR(set.cursor().pitch, 45.0f, 1e-3f);  // up toward the target

    set.cursor().useTargets = false;
    ASSERT_TRUE(set.placeAtSegment(0, 1));
    EXPECT_NEAR(set.cursor().pitch, 0.0f, 1e-4f);

    EXPECT_FALSE(set.placeAtSegment(0, 2));
    EXPECT_FALSE(set.placeAtSegment(1, 0));
    EXPECT_FALSE(set.placeAtSegment(-1, 0));
    EXPECT_EQ(set.cursor().segment, 1);
}

// One advance from a given cursor state on a small track.
struct AdvanceCase {
    const char* name;
    std::function<Track()> track;
    int segment;
    float distance;
    float pause;
    float yaw;
    float step;
    // expected
    int segmentAfter;
    float distanceAfter;
    float pauseAfter;
    bool wrapped;
    float yawAfter;
};

Track speeds(float start, float end) {
    Track t = tracktest::straight({0, 0, 0}, {100, 0, 0}, 1);
    t.points[0].speed = start;
    t.points[3].speed = end;
    return t;
}

Track twoSegments() {
    Track t = tracktest::straight({0, 0, 0}, {20, 0, 0}, 2);
    t.points[3].pause = 2.0f;
    return t;
}

// Along heading 10 degrees.
Track towardTen() {
    const float a = 10.0f * 0.017453292f;
    return tracktest::straight({0, 0, 0}, {100 * std::cos(a), 0, 100 * std::sin(a)}, 1);
}

const AdvanceCase kAdvances[] = {
    {"Creeps", [] { return speeds(0.02f, 0.02f); }, 0, 0.0f, 0.0f, 0.0f, 1.0f, 0, 0.02f, 0.0f, false, 0.0f},
    // Halfway along, the speed is halfway between the ends, however long it took to get there.
    {"SpeedFollowsDistance", [] { return speeds(1.0f, 3.0f); }, 0, 50.0f, 0.0f, 0.0f, 1.0f, 0, 52.0f, 0.0f,
     false, 0.0f},
    {"MinimumSpeed", [] { return speeds(0.0f, 0.0f); }, 0, 0.0f, 0.0f, 0.0f, 1.0f, 0, 0.01f, 0.0f, false,
     0.0f},
    {"NegativeSpeedIsMinimum", [] { return speeds(-5.0f, -5.0f); }, 0, 10.0f, 0.0f, 0.0f, 2.0f, 0, 10.02f,
     0.0f, false, 0.0f},
    {"EntersSegmentAndItsPause", twoSegments, 0, 9.5f, 0.0f, 0.0f, 1.0f, 1, 0.5f, 2.0f, false, 0.0f},
    {"WrapCarriesOvershoot", twoSegments, 1, 9.5f, 0.0f, 0.0f, 2.0f, 0, 1.5f, 0.0f, true, 0.0f},
    {"PauseHolds", twoSegments, 1, 0.5f, 2.0f, 0.0f, 1.5f, 1, 0.5f, 0.5f, false, 0.0f},
    {"PauseOvershootMoves", twoSegments, 1, 0.5f, 0.5f, 0.0f, 1.5f, 1, 1.5f, 0.0f, false, 0.0f},
    {"PausedStillTurns", twoSegments, 1, 0.5f, 10.0f, 40.0f, 4.0f, 1, 0.5f, 6.0f, false, 20.0f},
    {"ZeroStepDoesNothing", twoSegments, 1, 0.5f, 2.0f, 40.0f, 0.0f, 1, 0.5f, 2.0f, false, 40.0f},
    // From 350 toward 10 by half the difference: through 0, not back through 180.
    {"YawTakesTheShortWay", towardTen, 0, 0.0f, 0.0f, 350.0f, 4.0f, 0, 4.0f, 0.0f, false, 0.0f},
    {"YawOutOfRangeIsBroughtBack", towardTen, 0, 0.0f, 0.0f, -350.0f, 4.0f, 0, 4.0f, 0.0f, false, 10.0f},
    // Far more than a lap of 20 in one step: whole laps come off and the cursor lands where the
    // walk would have, 7 units into segment 1.
    {"HugeStepLapsOver", twoSegments, 0, 0.0f, 0.0f, 0.0f, 217.0f, 1, 7.0f, 2.0f, true, 0.0f},
};

class TrackAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(TrackAdvance, MovesPausesTurnsAndWraps) {
    const AdvanceCase& c = GetParam();
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {c.track()}));
    ASSERT_TRUE(set.placeAtSegment(0, c.segment));
    scene::TrackCursor& cur = set.cursor();
    cur.distance = c.distance;
    cur.pauseRemaining = c.pause;
    cur.yaw = c.yaw;
    cur.wrapped = true;
    set.advance(c.step);
    EXPECT_EQ(cur.segment, c.segmentAfter);
    EXPECT_NEAR(cur.distance, c.distanceAfter, 2e-3f);
    EXPECT_NEAR(cur.pauseRemaining, c.pauseAfter, 1e-5f);
    EXPECT_EQ(cur.wrapped, c.wrapped);
    EXPECT_NEAR(angleBetween(cur.yaw, c.yawAfter), 0.0f, 1e-2f) << cur.yaw;
    EXPECT_GE(cur.yaw, c.step == 0.0f ? -360.0f : 0.0f);
    EXPECT_LT(cur.yaw, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackAdvance, testing::ValuesIn(kAdvances),
                         [](const testing::TestParamInfo<AdvanceCase>& info) { return info.param.name; });

// The eye lies on the curve at the travelled arc length, measured on the same polyline as the
// segment's length: on a bent segment, half the length is where the curve is halfway round.
TEST(TrackAdvance, EyeSitsAtTheTravelledArcLength) {
    Track t;
    t.points = {{{0, 0, 0}}, {{0, 0, 40}}, {{40, 0, 40}}, {{40, 0, 0}}};
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {t}));
    ASSERT_TRUE(set.placeAtSegment(0, 0));
    const float length = set.track(0)->segmentLengths[0];
    set.cursor().distance = length / 2 - 1.0f;
    set.advance(1.0f);
    EXPECT_NEAR(set.cursor().eye.x, 20.0f, 1e-2f);  // symmetric curve: the middle is at x = 20
    EXPECT_NEAR(set.cursor().eye.z, 30.0f, 1e-2f);
    set.advance(0.5f);
    EXPECT_GT(set.cursor().eye.x, 20.0f);
}

// A target on the first segment's start but not the second's: the view turns from the target
// to the curve's direction over several frames, never in one jump.
TEST(TrackAdvance, TurnsSmoothlyFromTargetToCurve) {
    Track t = tracktest::straight({0, 0, 0}, {0, 0, 90}, 3);
    t.points[0].target = Vector3{-100, 0, 0};
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {t}));
    ASSERT_TRUE(set.placeAtSegment(0, 0));
    EXPECT_NEAR(angleBetween(set.cursor().yaw, 180.0f), 0.0f, 1e-3f);
    while (set.cursor().segment == 0) {
        set.advance(1.0f);
    }
    const float entering = set.cursor().yaw;
    set.advance(1.0f);
    const float after = set.cursor().yaw;
    EXPECT_GT(angleBetween(entering, 90.0f), 30.0f);
    EXPECT_LT(angleBetween(after, 90.0f), angleBetween(entering, 90.0f));
    EXPECT_GT(angleBetween(after, entering), 1.0f);
    for (int i = 0; i < 40; ++i) {
        set.advance(1.0f);
    }
    EXPECT_NEAR(angleBetween(set.cursor().yaw, 90.0f), 0.0f, 0.5f);
}

TEST(TrackAdvance, ACursorOffItsTrackStaysPut) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {tracktest::straight({0, 0, 0}, {30, 0, 0}, 1)}));
    ASSERT_TRUE(set.placeAtSegment(0, 0));
    set.cursor().currentTrack = 7;
    set.advance(1.0f);
    EXPECT_EQ(set.cursor().distance, 0.0f);
    set.cursor().currentTrack = 0;
    set.cursor().segment = 3;
    set.advance(1.0f);
    EXPECT_EQ(set.cursor().distance, 0.0f);
}

}  // namespace

// A pause that runs out exactly with a step leaves the whole step to move and turn with (its time
// counts twice, as the advance is laid down), as fixed steps of whole pauses meet all the time.
TEST(TrackAdvancePause, APauseRunningOutExactlyLeavesTheWholeStep) {
    scene::CameraTrackSet paused;
    scene::CameraTrackSet unpaused;
    for (scene::CameraTrackSet* set : {&paused, &unpaused}) {
        ASSERT_TRUE(tracktest::load(*set, {twoSegments()}));
        ASSERT_TRUE(set->placeAtSegment(0, 1));
        set->cursor().distance = 0.5f;
        set->cursor().yaw = 40.0f;
    }
    paused.cursor().pauseRemaining = 2.0f;
    unpaused.cursor().pauseRemaining = 0.0f;
    paused.advance(1.0f);
    EXPECT_NEAR(paused.cursor().distance, 0.5f, 1e-6f);
    paused.cursor().yaw = 40.0f;  // the first advance turned while it waited
    paused.advance(1.0f);
    unpaused.advance(1.0f);
    EXPECT_EQ(paused.cursor().pauseRemaining, 0.0f);
    EXPECT_NEAR(paused.cursor().distance, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(paused.cursor().distance, unpaused.cursor().distance);
    EXPECT_FLOAT_EQ(paused.cursor().yaw, unpaused.cursor().yaw);
    EXPECT_NE(paused.cursor().yaw, 40.0f);
}
