#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assets/village/banks.hpp"
#include "assets/village/prop_places.hpp"
#include "assets/village/terrain.hpp"

namespace {

using namespace assets::village;

constexpr float kDegree = 0.017453292f;
constexpr std::size_t kLaneShot = 7;  // up the lane at eye height, counted from track 8

// The lane shot ends looking over the hollow's eastern rim at the figure: the lit pumpkins on the
// rim's outer slope stand in that last view on both sides of the figure, their faces turned to
// the camera and in sight of it over the land, and none rises into a way or a sight line.
TEST(RimPumpkins, StandInTheLaneShotsLastViewFacingItAndClearOfTheWays) {
    const std::vector<ShotEye> eyes = shotEyes();
    const auto last = std::find_if(eyes.rbegin(), eyes.rend(),
                                   [](const ShotEye& e) { return e.shot == kLaneShot && e.subject; });
    ASSERT_NE(last, eyes.rend());
    const ::world::Point eye = last->at;
    const float toFigure = std::atan2(place::kPumpkin.z - eye.z, place::kPumpkin.x - eye.x);
    const float figureDistance = std::hypot(place::kPumpkin.x - eye.x, place::kPumpkin.z - eye.z);

    const std::vector<SmallPumpkin> rim = rimPumpkins();
    ASSERT_GE(rim.size(), 5u);
    int left = 0, right = 0;
    for (const SmallPumpkin& p : rim) {
        const float dx = p.at.x - eye.x, dz = p.at.z - eye.z;
        const float distance = std::hypot(dx, dz);
        float off = std::atan2(dz, dx) - toFigure;
        off = std::remainder(off, 6.2831853f) / kDegree;
        std::printf(
            "[rim] pumpkin %.0f from the camera, %+.1f degrees off the figure, %.0f tall of %.0f room\n",
            distance, off, p.radius * 1.7f, standingRoom(p.at.x, p.at.z));
        EXPECT_LT(std::fabs(off), 28.0f) << "out of the picture";
        EXPECT_LT(distance, figureDistance * 0.6f) << "not in front of the figure";
        (off < 0.0f ? left : right) += 1;
        // Face to the camera.
        const float back = std::atan2(-dz, -dx) / kDegree;
        EXPECT_LT(std::fabs(std::remainder(p.yaw - back, 360.0f)), 5.0f);
        // Clear of the ways and sight lines: its top keeps within the room the land leaves.
        EXPECT_LE(p.radius * 1.7f, standingRoom(p.at.x, p.at.z) + 1.0f);
        // The middle of its face in sight over the land between.
        const float faceY = groundHeight(p.at.x, p.at.z) + p.radius * 0.62f;
        bool hidden = false;
        for (float t = 0.05f; t < 0.95f; t += 0.01f) {
            const float x = eye.x + dx * t, z = eye.z + dz * t;
            hidden = hidden || groundHeight(x, z) > eye.y + (faceY - eye.y) * t;
        }
        EXPECT_FALSE(hidden) << "behind the bank at " << p.at.x << ", " << p.at.z;
    }
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
}

}  // namespace
