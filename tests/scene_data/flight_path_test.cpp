#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "scene_data_fixture.hpp"
#include "shot_view.hpp"
#include "world/world_layout.hpp"

namespace {

using namespace scene_data_test;
using math::Vector3;

// How close each kind of flyer's centre may come to the environment: about the half width of its
// model, and its half height over the ground, so a witch's broom or a ghost's hem never cuts into a
// roof, a tree or the ground.
struct Clearance {
    float sideways, over;
};
Clearance clearanceOf(int slot) {
    switch (slot) {
        case 2:
            return {250.0f, 330.0f};  // witch
        case 3:
        case 4:
            return {50.0f, 120.0f};  // ghosts
        case 5:
            return {12.0f, 10.0f};  // bat
        default:
            return {20.0f, 20.0f};  // skulls
    }
}

TEST(FlightPaths, EveryFlyerKeepsClearOfTheEnvironment) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded) << d.trackError;
    for (std::size_t i = 0; i < d.map.objects.size(); ++i) {
        const scene::emp::Object& o = d.map.objects[i];
        if (o.trackIndex < 0)
            continue;
        const Clearance clearance = clearanceOf(o.modelSlot);
        const Vector3 offset{o.pathOffset[0], o.pathOffset[1], o.pathOffset[2]};
        float nearest = 1e9f;
        int faults = 0;
        std::string first;
        for (const Frame& f : d.walks[static_cast<std::size_t>(o.trackIndex)]) {
            const Vector3 at = math::subtract(f.eye, offset);
            const auto ground = d.groundBelow(at);
            const float clear = d.environmentDistance(at, 2 * clearance.sideways);
            const float over =
                ground ? at.y - ground->y : clearance.over;  // beyond the village: nothing below
            nearest = std::min(nearest, clear);
            if ((clear < clearance.sideways || over < clearance.over) && faults++ == 0) {
                first = std::to_string(f.time / 10) + " s at (" + std::to_string(at.x) + ", " +
                        std::to_string(at.y) + ", " + std::to_string(at.z) + "), " + std::to_string(clear) +
                        " from the village, " + std::to_string(over) + " over the ground";
            }
        }
        EXPECT_EQ(faults, 0) << "object " << i << " on track " << o.trackIndex << " comes too close in "
                             << faults << " frames, first at " << first;
        std::printf("[object %2zu] track %d, %5.1f s a lap, nearest the village %4.0f\n", i, o.trackIndex,
                    d.walks[static_cast<std::size_t>(o.trackIndex)].back().time / 10, nearest);
    }
}

// The flyers keep their own time, so any point of a path may meet the camera: no flyer's path runs
// through a place a camera passes, or the lens would end up inside a ghost or a witch's cloak.
TEST(FlightPaths, NoFlyerPassesThroughTheCamera) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (std::size_t i = 0; i < d.map.objects.size(); ++i) {
        const scene::emp::Object& o = d.map.objects[i];
        if (o.trackIndex < 0)
            continue;
        const Clearance c = clearanceOf(o.modelSlot);
        const Vector3 offset{o.pathOffset[0], o.pathOffset[1], o.pathOffset[2]};
        int hits = 0;
        std::string first;
        for (int s = kFirstShot; s < kTrackCount; ++s) {
            for (std::size_t k = 0; k < d.walks[s].size(); k += 4) {
                const Vector3& eye = d.walks[s][k].eye;
                for (const Frame& f : d.walks[static_cast<std::size_t>(o.trackIndex)]) {
                    const Vector3 at = math::subtract(f.eye, offset);
                    if (std::fabs(at.y - eye.y) < c.over + 20 &&
                        std::hypot(at.x - eye.x, at.z - eye.z) < c.sideways + 20 && hits++ == 0) {
                        first = "shot " + std::to_string(s) + " at " +
                                std::to_string(d.walks[s][k].time / 10) + " s";
                    }
                }
            }
        }
        EXPECT_EQ(hits, 0) << "object " << i << " on track " << o.trackIndex
                           << " passes through the camera of " << first;
    }
}

// A witch jumps from the end of her path back to its start. The far pass draws her at any
// distance, so both ends lie far out and where no camera looks: no shot ever sees her vanish or
// appear.
TEST(FlightPaths, WitchesEndAndStartFarOutOfEveryShot) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (int w = 0; w < 2; ++w) {
        const scene::CameraTrack& t = *d.tracks->track(w);
        for (const Vector3& end : {t.points[0].position, t.points[t.pointCount - 1].position}) {
            float nearest = 1e9f;
            int seenBy = -1;
            for (int s = kFirstShot; s < kTrackCount; ++s) {
                for (const Frame& f : d.walks[s]) {
                    nearest = std::min(nearest, math::length(math::subtract(end, f.eye)));
                    const math::Frustum view = withoutFarPlane(frameFrustum(f));
                    const Vector3 half{world::kWitchHeight / 2, world::kWitchHeight / 2,
                                       world::kWitchHeight / 2};
                    if (boxInView(view, math::subtract(end, half), math::add(end, half))) {
                        seenBy = s;
                    }
                }
            }
            EXPECT_GT(nearest, 3000.0f) << "track " << w;
            EXPECT_EQ(seenBy, -1) << "track " << w << ": shot " << seenBy
                                  << " sees the witch vanish or appear";
        }
    }
}

}  // namespace
