#include <gtest/gtest.h>

#include <cmath>

#include "assets/scene_data/track_points.hpp"

namespace {

using namespace assets::scene_data;

float dist(const scene::evd::PointRecord& a, const scene::evd::PointRecord& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The y of the cross product of (b - a) and (c - b) on the ground plane: zero when in line.
float turn(const scene::evd::PointRecord& a, const scene::evd::PointRecord& b,
           const scene::evd::PointRecord& c) {
    return (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
}

TEST(TrackPoints, KeysCarrySpeedPauseAndTargetAndHandlesLieAThirdAlong) {
    constexpr TrackDefinition t =
        track("line", TrackUse::Shot, "three keys in a row",
              {key({0, 0, 0}, 2).lookAt({5, 6, 7}).wait(15), key({30, 0, 0}, 1), key({90, 0, 0}, 0.5f)});
    const auto p = trackPoints(t);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_TRUE(p[0].hasTarget);
    EXPECT_FLOAT_EQ(p[0].tx, 5);
    EXPECT_FLOAT_EQ(p[0].pause, 15);
    EXPECT_FLOAT_EQ(p[3].speed, 1);
    EXPECT_FLOAT_EQ(p[6].speed, 0.5f);
    for (int handle : {1, 2, 4, 5}) {
        EXPECT_FALSE(p[handle].hasTarget) << handle;
        EXPECT_FLOAT_EQ(p[handle].pause, 0) << handle;
        EXPECT_FLOAT_EQ(p[handle].y, 0) << handle;
        EXPECT_FLOAT_EQ(p[handle].z, 0) << handle;
    }
    // A third of each stretch, so a long stretch beside a short one does not overshoot.
    EXPECT_FLOAT_EQ(p[1].x, 10);
    EXPECT_FLOAT_EQ(p[2].x, 20);
    EXPECT_FLOAT_EQ(p[4].x, 50);
    EXPECT_FLOAT_EQ(p[5].x, 70);
}

TEST(TrackPoints, ALoopClosesOnItsFirstKeyWithHandlesInLineThroughIt) {
    constexpr TrackDefinition t =
        track("square", TrackUse::Loop, "four corners",
              {key({0, 0, 0}, 3), key({100, 10, 0}, 3), key({100, 0, 100}, 3), key({0, -10, 100}, 3)});
    const auto p = trackPoints(t);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_FLOAT_EQ(dist(p.front(), p.back()), 0);
    EXPECT_NEAR(turn(p[11], p[12], p[1]), 0, 1e-2);
    EXPECT_GT((p[1].x - p[0].x) * (p[12].x - p[11].x) + (p[1].z - p[0].z) * (p[12].z - p[11].z), 0);
    // Every other key is passed smoothly as well.
    for (int k : {3, 6, 9}) {
        EXPECT_NEAR(turn(p[k - 1], p[k], p[k + 1]), 0, 1e-2) << k;
    }
}

}  // namespace
