/*
 * Checks that many followers can share one CameraTrackSet, and with it one cursor, without
 * disturbing each other's place, pause or heading. The fixture loads a path and a shot, places
 * sixteen flyers on the first and the camera on the second, and frame() then moves them one after
 * another through followTrack. The other tests load small sets of their own. In each case a set is
 * loaded first, then followers are placed on it, and only then do they advance.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "scene/track_follower.hpp"
#include "track_file.hpp"

namespace {

using math::Vector3;
using tracktest::Track;

// The shorter way round between two headings in degrees, from 0 to 180. For 350 and 10 the
// difference is 340, which becomes 20; a plain subtraction would call them far apart.
float angleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Track 0: the flyers' loop far off to one side; track 1: the camera's shot, which begins
// with a pause of 2 scene units (200 ms).
class SharedCursor : public testing::Test {
  protected:
    void SetUp() override {
        Track flyers = tracktest::path(tracktest::straight({500, 0, 0}, {500, 0, 300}, 3));
        Track shot = tracktest::straight({0, 10, 0}, {100, 10, 0}, 2);
        shot.points[0].pause = 2.0f;
        ASSERT_TRUE(tracktest::load(set, {flyers, shot}));
        // The path has three segments, so i % 3 spreads the flyers over its starts 0, 1 and 2, and
        // the cursor has to change place between them.
        for (std::size_t i = 0; i < flyers_.size(); ++i) {
            ASSERT_TRUE(scene::placeFollower(set, flyers_[i], 0, static_cast<int>(i % 3), false));
        }
        ASSERT_TRUE(scene::placeFollower(set, camera, 1, 0, true));
    }

    // One frame as the scene runs it: every flyer advances before the camera.
    void frame(float step) {
        for (auto& f : flyers_) {
            scene::followTrack(set, f, step, scene::kFollowerTurnRate, true);
        }
        scene::followTrack(set, camera, step, scene::kCameraTurnRate, true);
    }

    scene::CameraTrackSet set;
    std::array<scene::TrackFollower, 16> flyers_{};
    scene::TrackFollower camera;
};

TEST_F(SharedCursor, TheCameraPauseLastsItsFullTimeWhileFlyersAdvance) {
    EXPECT_FLOAT_EQ(camera.pauseRemaining, 2.0f);
    for (int i = 0; i < 4; ++i) {
        frame(0.4f);  // 40 ms frames: 1.6 of the pause gone
        EXPECT_FLOAT_EQ(camera.eye.x, 0.0f) << "frame " << i;
        EXPECT_FLOAT_EQ(camera.distance, 0.0f);
    }
    EXPECT_NEAR(camera.pauseRemaining, 0.4f, 1e-5f);
    // Six steps of 0.4 make 2.4; less the pause of 2, that leaves 0.4 of travel. The shot starts
    // at x 0 and runs straight along x, so the eye's x equals the distance.
    frame(0.4f);
    frame(0.4f);  // 0.4 past the pause at speed 1
    EXPECT_NEAR(camera.distance, 0.4f, 1e-4f);
    EXPECT_NEAR(camera.eye.x, 0.4f, 1e-3f);
}

TEST_F(SharedCursor, FlyersKeepTheirOwnEyeOnAZeroStepAndDuringThePause) {
    // Three frames use 1.2 of the pause of 2, so the camera is still standing at its start when
    // the zero step comes.
    for (int i = 0; i < 3; ++i) {
        frame(0.4f);
    }
    std::array<Vector3, 16> before{};
    for (std::size_t i = 0; i < flyers_.size(); ++i) {
        before[i] = flyers_[i].eye;
        EXPECT_GE(before[i].x, 499.0f) << "flyer " << i << " took the camera's place";
    }
    frame(0.0f);
    for (std::size_t i = 0; i < flyers_.size(); ++i) {
        EXPECT_FLOAT_EQ(flyers_[i].eye.x, before[i].x);
        EXPECT_FLOAT_EQ(flyers_[i].eye.z, before[i].z);
    }
    EXPECT_FLOAT_EQ(camera.eye.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.eye.y, 10.0f);
}

// A paused user keeps turning toward the direction of its own place on its track, not toward
// where the last user of the cursor stood.
TEST_F(SharedCursor, APausedUserLooksAlongItsOwnPath) {
    Track bend;
    bend.points = {{{0, 0, 0}},    {{0, 0, 40}},   {{40, 0, 40}}, {{40, 0, 0}},
                   {{40, 0, -10}}, {{40, 0, -20}}, {{40, 0, -30}}};
    bend.points[0].pause = 50.0f;
    ASSERT_TRUE(tracktest::load(set, {bend, tracktest::straight({0, 0, 0}, {0, 0, 900}, 1)}));
    scene::TrackFollower paused;
    ASSERT_TRUE(scene::placeFollower(set, paused, 0, 0, false));
    // By symmetry half the segment's length is the curve's midpoint, (20, 0, 30), which is the eye
    // set below. The yaw of 200 is far from the expected 0, so the test passes only if the paused
    // follower really turns.
    paused.distance = set.track(0)->segmentLengths[0] / 2;  // at the top of the bend, heading +x
    paused.eye = {20, 0, 30};
    paused.yaw = 200.0f;
    scene::TrackFollower other;
    ASSERT_TRUE(scene::placeFollower(set, other, 1, 0, false));
    scene::followTrack(set, other, 5.0f, scene::kFollowerTurnRate, true);

    EXPECT_FALSE(scene::followTrack(set, paused, 1.0f, scene::kFollowerTurnRate, true));
    EXPECT_NEAR(paused.pauseRemaining, 49.0f, 1e-4f);
    EXPECT_FLOAT_EQ(paused.eye.x, 20.0f);
    EXPECT_FLOAT_EQ(paused.eye.z, 30.0f);
    EXPECT_LT(angleBetween(paused.yaw, 0.0f), 0.5f) << paused.yaw;
}

TEST(TrackFollower, FollowsNothingWithoutATrackAndRestoresTheCursorSettings) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {tracktest::straight({0, 0, 0}, {30, 0, 0}, 1)}));
    scene::TrackFollower none;
    none.eye = {1, 2, 3};
    EXPECT_FALSE(scene::followTrack(set, none, 1.0f, scene::kFollowerTurnRate, false));
    EXPECT_FLOAT_EQ(none.eye.y, 2.0f);
    // The track has one segment, number 0, so segment 1 is refused and the follower stays without
    // a track.
    EXPECT_FALSE(scene::placeFollower(set, none, 0, 1, false));
    EXPECT_EQ(none.track, -1);

    scene::TrackFollower f;
    ASSERT_TRUE(scene::placeFollower(set, f, 0, 0, false));
    scene::followTrack(set, f, 1.0f, scene::kFollowerTurnRate, false);
    // The call used another turn rate and no targets; both must be back afterwards, or the next
    // user of the cursor would inherit them.
    EXPECT_EQ(set.cursor().turnRate, scene::kCameraTurnRate);
    EXPECT_TRUE(set.cursor().useTargets);
    EXPECT_NEAR(f.distance, 1.0f, 1e-4f);
}

}  // namespace
