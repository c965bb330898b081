#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "scene_data_fixture.hpp"
#include "shot_view.hpp"
#include "world/world_layout.hpp"

namespace {

using namespace scene_data_test;
using math::Vector3;

constexpr float kClearance = 20.0f;
constexpr float kMostAboveGround = 450.0f;
constexpr float kFurthestOut = 2600.0f;
constexpr float kFramesPerSecond = 10.0f / kFrameStep;

Vector3 v(world::Point p) {
    return {p.x, p.y, p.z};
}

bool isBest(int track) {
    return std::find(std::begin(kBestShots), std::end(kBestShots), track) != std::end(kBestShots);
}

// Every position the camera passes through, frame by frame: above the ground and over a surface
// that faces up, clear of every mesh, low enough that the sky's stars stay above the horizon, and
// inside the village's reach.
TEST(Shots, EveryCameraPositionIsAboveTheGroundClearOfMeshesAndInReach) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded) << d.trackError;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        float nearest = 1e9f, highest = -1e9f, lowest = 1e9f;
        int faults = 0;
        std::string first;
        for (const Frame& f : d.walks[t]) {
            std::string fault;
            const auto ground = d.groundBelow(f.eye);
            const float clear =
                std::min(d.environmentDistance(f.eye, 200.0f), d.models.distance(f.eye, 200.0f));
            nearest = std::min(nearest, clear);
            if (!ground || !ground->facesUp) {
                fault = "not above the ground";
            } else {
                const float height = f.eye.y - ground->y;
                highest = std::max(highest, height);
                lowest = std::min(lowest, height);
                if (height > kMostAboveGround)
                    fault = std::to_string(height) + " above the ground";
            }
            if (clear < kClearance)
                fault = "only " + std::to_string(clear) + " from a mesh";
            if (std::hypot(f.eye.x, f.eye.z) > kFurthestOut)
                fault = "too far out";
            if (!fault.empty() && faults++ == 0) {
                first = std::to_string(f.time / 10) + " s, eye (" + std::to_string(f.eye.x) + ", " +
                        std::to_string(f.eye.y) + ", " + std::to_string(f.eye.z) + "): " + fault;
            }
        }
        EXPECT_EQ(faults, 0) << "shot " << t << " goes wrong in " << faults << " frames, first at " << first;
        std::printf("[shot %2d] %5.1f s, %3.0f to %3.0f above the ground, nearest mesh %3.0f\n", t,
                    d.walks[t].back().time / 10, lowest, highest, nearest);
    }
}

TEST(Shots, EachLastsTenToTwentyFiveSeconds) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        const float seconds = d.walks[t].back().time / 10;
        EXPECT_GE(seconds, 10.0f) << "shot " << t;
        EXPECT_LE(seconds, 25.0f) << "shot " << t;
    }
}

// A shot turns no faster than a slow pan: a look target that jumps aside at a key would whip the
// view round at the cursor's turn rate.
TEST(Shots, TheViewPansSlowly) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    constexpr float kFastestPan = 30.0f;  // degrees per second
    const int window = static_cast<int>(kFramesPerSecond / 2);
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        const std::vector<Frame>& frames = d.walks[t];
        float fastest = 0;
        for (std::size_t i = window; i < frames.size(); ++i) {
            const Vector3 a = forward(frames[i - window].yaw, frames[i - window].pitch);
            const Vector3 b = forward(frames[i].yaw, frames[i].pitch);
            const float degrees = std::acos(std::clamp(math::dot(a, b), -1.0f, 1.0f)) / 0.017453292f;
            fastest = std::max(fastest, degrees * 2);
        }
        std::printf("[shot %2d] pans at most %4.1f degrees a second\n", t, fastest);
        EXPECT_LE(fastest, kFastestPan) << "shot " << t;
    }
}

// The share of a shot's frames for which `seen` holds.
float shareOfShot(int track, const std::function<bool(const Frame&, const math::Frustum&)>& seen) {
    const std::vector<Frame>& frames = sceneData().walks[track];
    int count = 0;
    for (const Frame& f : frames) {
        count += seen(f, frameFrustum(f)) ? 1 : 0;
    }
    return frames.empty() ? 0.0f : static_cast<float>(count) / static_cast<float>(frames.size());
}

// The explosion check runs every 13.5 s and fires only while the hut's box is in view, so the
// shots that frame the hut keep it there for most of their length.
TEST(Shots, TheHutIsInViewLongEnoughForTheExplosionInSeveralShots) {
    ASSERT_TRUE(sceneData().tracksLoaded);
    int shots = 0, best = 0;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        const float share = shareOfShot(t, [](const Frame&, const math::Frustum& view) {
            return boxInView(view, v(world::kExplosionBox.min), v(world::kExplosionBox.max));
        });
        std::printf("[shot %2d] explosion box in view %3.0f%% of the shot\n", t, share * 100);
        if (share >= 0.6f) {
            ++shots;
            best += isBest(t) ? 1 : 0;
        }
    }
    EXPECT_GE(shots, 3);
    EXPECT_GE(best, 2);
}

bool seenWithin(const Frame& f, const math::Frustum& view, const Vector3& p, float range) {
    return math::length(math::subtract(p, f.eye)) <= range && pointInView(view, p);
}

// A subject counts as shown when some shot holds it in view for at least two seconds.
struct Subject {
    const char* name;
    std::function<bool(const Frame&, const math::Frustum&)> seen;
};

TEST(Shots, EverySubjectOfTheSceneIsShown) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const Vector3 moonDirection =
        math::scale(v(world::kMoonlightDirection), -1.0f / math::length(v(world::kMoonlightDirection)));
    const std::vector<Subject> subjects = {
        {"the chimney",
         [](const Frame& f, const math::Frustum& w) { return seenWithin(f, w, v(world::kChimneyTop), 800); }},
        {"the crow close up, facing the camera",
         [](const Frame& f, const math::Frustum& w) {
             const Vector3 toCamera = math::subtract(f.eye, v(world::kCrowCentre));
             // The crow looks along -z: the camera stands within 50 degrees of its gaze.
             const bool inFront = -toCamera.z > std::hypot(toCamera.x, toCamera.y) * 0.84f;
             return inFront && seenWithin(f, w, v(world::kCrowCentre), 300);
         }},
        {"the big pumpkin",
         [](const Frame& f, const math::Frustum& w) {
             return seenWithin(f, w, v(world::kPumpkinCentre), 800);
         }},
        {"the graveyard's skeleton",
         [](const Frame& f, const math::Frustum& w) {
             return seenWithin(f, w, v(world::kSkeletonCentres[0]), 600);
         }},
        {"the lane at eye height",
         [&d](const Frame& f, const math::Frustum&) {
             const auto g = d.groundBelow(f.eye);
             return g && std::fabs(f.eye.x - 90.0f) < 110.0f && f.eye.y - g->y > 120.0f &&
                    f.eye.y - g->y < 220.0f;
         }},
        {"the eyes at the forest edge",
         [](const Frame& f, const math::Frustum& w) {
             for (int a = 0; a < 360; a += 2) {
                 const float r = a * 0.017453292f;
                 const Vector3 eye{world::kEyeRingRadius * std::cos(r), -550.0f,
                                   world::kEyeRingRadius * std::sin(r)};
                 if (seenWithin(f, w, eye, 880))
                     return true;
             }
             return false;
         }},
        {"the moon in the sky",
         [&](const Frame& f, const math::Frustum& w) {
             return pointInView(w, math::add(f.eye, math::scale(moonDirection, 500)));
         }},
    };
    for (const Subject& s : subjects) {
        float longest = 0;
        int where = -1;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            const float seconds = shareOfShot(t, s.seen) * d.walks[t].back().time / 10;
            if (seconds > longest) {
                longest = seconds;
                where = t;
            }
        }
        std::printf("[subject] %-38s longest in shot %2d, %4.1f s\n", s.name, where, longest);
        EXPECT_GE(longest, 2.0f) << s.name << " is not shown";
    }
}

// The flyers run on their own clocks, so a shot cannot time them; what it can do is look where
// their paths pass. Every kind of flyer crosses the view of some shot, and the shot that looks
// at the moon has a flyer's path across it.
TEST(Shots, EveryFlyersPathCrossesTheViewOfSomeShot) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const Vector3 moonDirection =
        math::scale(v(world::kMoonlightDirection), -1.0f / math::length(v(world::kMoonlightDirection)));
    const struct {
        const char* name;
        int first, last;
    } flyers[] = {{"witches", 0, 1}, {"ghosts", 2, 3}, {"bats", 4, 4}, {"skulls", 5, 7}};
    bool moonCrossed = false;
    for (const auto& flyer : flyers) {
        int shots = 0;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            bool crossed = false;
            for (std::size_t i = 0; i < d.walks[t].size() && !crossed; i += 4) {
                const Frame& f = d.walks[t][i];
                const math::Frustum view = frameFrustum(f);
                const bool moon = pointInView(view, math::add(f.eye, math::scale(moonDirection, 500)));
                for (int p = flyer.first; p <= flyer.last && !crossed; ++p) {
                    for (std::size_t k = 0; k < d.walks[p].size() && !crossed; k += 8) {
                        crossed = seenWithin(f, view, d.walks[p][k].eye, 850);
                    }
                }
                moonCrossed = moonCrossed || (crossed && moon);
            }
            shots += crossed ? 1 : 0;
        }
        std::printf("[flyers] the %s cross the view of %d shots\n", flyer.name, shots);
        EXPECT_GE(shots, 1) << "no shot sees the " << flyer.name;
    }
    EXPECT_TRUE(moonCrossed) << "no flyer crosses the moon";
}

}  // namespace
