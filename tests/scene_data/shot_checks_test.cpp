#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "scene_data_fixture.hpp"
#include "shot_view.hpp"
#include "world/named_places.hpp"
#include "world/world_layout.hpp"

namespace {

using namespace scene_data_test;
using math::Vector3;

constexpr float kClearance = 20.0f;
constexpr float kMostAboveGround = 450.0f;
constexpr float kMostAboveHut = 700.0f;
constexpr int kRoofShot = 16;
constexpr float kFurthestOut = 2600.0f;
constexpr float kFramesPerSecond = 10.0f / kFrameStep;

Vector3 v(world::Point p) {
    return {p.x, p.y, p.z};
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
                // The roof shot may rise higher over the hut's yard, where its view down meets the
                // village.
                const bool overHut = t == kRoofShot && f.eye.y - world::place::kHutFloor <= kMostAboveHut;
                if (height > kMostAboveGround && !overHut)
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

TEST(Shots, EachLastsTwelveToTwentyFiveSeconds) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        const float seconds = d.walks[t].back().time / 10;
        EXPECT_GE(seconds, 12.0f) << "shot " << t;
        EXPECT_LE(seconds, 25.0f) << "shot " << t;
    }
}

// A shot turns calmly: sampled every 100 ms from every frame on, the view turns at most 30
// degrees a second, and within any half second (six samples) its turn rate changes by at most 12
// degrees a second. A look point that jumps aside at a key breaks the second rule long before the
// first: the camera eases a quarter of the way round in a few steps and then slows again.
TEST(Shots, TheViewTurnsCalmly) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    constexpr float kFastestTurn = 30.0f;                    // degrees per second
    constexpr float kMostTurnChange = 12.0f;                 // degrees per second, within half a second
    const int sample = static_cast<int>(1.0f / kFrameStep);  // frames in 100 ms
    constexpr int kSamplesPerHalfSecond = 6;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        const std::vector<Frame>& frames = d.walks[t];
        std::vector<float> rate;  // degrees per second over the 100 ms from each frame
        for (std::size_t i = 0; i + sample < frames.size(); ++i) {
            const Vector3 a = forward(frames[i].yaw, frames[i].pitch);
            const Vector3 b = forward(frames[i + sample].yaw, frames[i + sample].pitch);
            rate.push_back(std::acos(std::clamp(math::dot(a, b), -1.0f, 1.0f)) / 0.017453292f * 10.0f);
        }
        float fastest = 0, change = 0, changeAt = 0;
        for (std::size_t i = 0; i < rate.size(); ++i) {
            fastest = std::max(fastest, rate[i]);
            float lo = rate[i], hi = rate[i];
            for (int k = 1; k < kSamplesPerHalfSecond && i + k * sample < rate.size(); ++k) {
                lo = std::min(lo, rate[i + k * sample]);
                hi = std::max(hi, rate[i + k * sample]);
            }
            if (hi - lo > change) {
                change = hi - lo;
                changeAt = frames[i].time / 10;
            }
        }
        std::printf(
            "[shot %2d] turns at most %4.1f degrees a second, its rate changing by %4.1f within "
            "half a second (at %4.1f s)\n",
            t, fastest, change, changeAt);
        EXPECT_LE(fastest, kFastestTurn) << "shot " << t;
        EXPECT_LE(change, kMostTurnChange) << "shot " << t << " at " << changeAt << " s";
    }
}

// The share of a frame's picture that looks below the horizon and meets nothing of the environment
// within the far plane: there the sky box's lower half would show through as the edge of a table.
float openShareBelowTheHorizon(const SceneData& d, const Frame& f) {
    constexpr int kAcross = 40, kUp = 30;
    const Vector3 ahead = forward(f.yaw, f.pitch);
    const Vector3 side = math::cross({0, 1, 0}, ahead);
    const Vector3 right = math::scale(side, 1.0f / math::length(side));
    const Vector3 up = math::cross(ahead, right);
    const float halfAcross = std::tan(world::kFieldOfViewAcross / 2),
                halfUp = std::tan(world::kFieldOfViewUp / 2);
    int open = 0;
    for (int j = 0; j < kUp; ++j) {
        const float ny = 1.0f - (2.0f * static_cast<float>(j) + 1.0f) / kUp;
        for (int i = 0; i < kAcross; ++i) {
            const float nx = (2.0f * static_cast<float>(i) + 1.0f) / kAcross - 1.0f;
            // One unit of view depth along the ray per unit of t.
            const Vector3 ray = math::add(
                ahead, math::add(math::scale(right, nx * halfAcross), math::scale(up, ny * halfUp)));
            if (ray.y / math::length(ray) >= -0.002f) {
                continue;
            }
            open += d.environment.meets(f.eye, ray, world::kFarPlane) ? 0 : 1;
        }
    }
    return static_cast<float>(open) / (kAcross * kUp);
}

// Wherever a shot looks below the horizon it meets the village within the far plane: frames every
// 200 ms over one lap, at most 1% of the picture open on average and 3% in any frame.
TEST(Shots, BelowTheHorizonTheViewMeetsTheWorldWithinTheFarPlane) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    if (d.environment.empty()) {
        GTEST_SKIP() << "no environment mesh to look at";
    }
    std::printf("[environment] %zu triangles\n", d.environment.size());
    EXPECT_LT(d.environment.size(), 200000u) << "the environment's budget";
    const auto every = static_cast<std::size_t>(2.0f / kFrameStep + 0.5f);
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        float sum = 0, worst = 0, worstAt = 0;
        int frames = 0;
        for (std::size_t i = 0; i < d.walks[t].size(); i += every) {
            const float open = openShareBelowTheHorizon(d, d.walks[t][i]);
            sum += open;
            ++frames;
            if (open > worst) {
                worst = open;
                worstAt = d.walks[t][i].time / 10;
            }
        }
        const float mean = frames > 0 ? sum / static_cast<float>(frames) : 0.0f;
        std::printf("[shot %2d] open below the horizon: %4.1f%% on average, %4.1f%% at worst (%.1f s)\n", t,
                    mean * 100, worst * 100, worstAt);
        EXPECT_LE(mean, 0.01f) << "shot " << t;
        EXPECT_LE(worst, 0.03f) << "shot " << t << " at " << worstAt << " s";
    }
}

// The crow's close shot shows the crow against the sky: seen from the camera, nothing of the
// environment stands behind the crow (its width across the view, from its legs to its crown) past
// the fence close behind it and within the far plane. Its feet stand on the post, which stands on
// the ground seen behind them.
TEST(Shots, TheCrowsCloseShotShowsItAgainstTheSky) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    if (d.environment.empty()) {
        GTEST_SKIP() << "no environment mesh to look at";
    }
    constexpr int kCrowShot = 14;
    constexpr float kHalfWidth = 25.0f;
    constexpr float kNear = 250.0f;
    const Vector3 crow = v(world::kCrowCentre);
    int rays = 0, hidden = 0;
    float hiddenAt = -1;
    for (const Frame& f : d.walks[kCrowShot]) {
        const Vector3 toCrow = math::subtract(crow, f.eye);
        const Vector3 across = math::cross({0, 1, 0}, toCrow);
        const Vector3 side = math::scale(across, 1.0f / math::length(across));
        for (int up = 0; up <= 4; ++up) {
            for (int a = -2; a <= 2; ++a) {
                const Vector3 at = math::add(
                    math::add(
                        crow,
                        {0, world::kCrowHeight * (0.25f + 0.75f * static_cast<float>(up) / 4 - 0.5f), 0}),
                    math::scale(side, kHalfWidth * static_cast<float>(a) / 2));
                const Vector3 ray = math::subtract(at, f.eye);
                const float toPoint = math::length(ray);
                const Vector3 unit = math::scale(ray, 1.0f / toPoint);
                // From past the fence behind the crow on to the far plane.
                const Vector3 behind = math::add(at, math::scale(unit, kNear));
                ++rays;
                if (d.environment.meets(behind, unit, world::kFarPlane - toPoint - kNear)) {
                    ++hidden;
                    hiddenAt = f.time / 10;
                }
            }
        }
    }
    ASSERT_GT(rays, 0);
    std::printf("[shot %d] %d of %d rays past the crow meet the land\n", kCrowShot, hidden, rays);
    EXPECT_EQ(hidden, 0) << "last at " << hiddenAt << " s";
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

// The explosion check fires only while the hut's box is in view, so the two shots that frame the
// hut keep it there throughout, and at least one more shot does too: sampled every 100 ms as the
// scene's check sees it, the frustum with its far plane.
TEST(Shots, TheHutIsInViewThroughoutTheShotsThatFrameIt) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    const int sample = static_cast<int>(1.0f / kFrameStep);
    int others = 0;
    for (int t = kFirstShot; t < kTrackCount; ++t) {
        int seen = 0, samples = 0;
        for (std::size_t i = 0; i < d.walks[t].size(); i += sample, ++samples) {
            const Frame& f = d.walks[t][i];
            seen +=
                boxInView(frameFrustum(f), v(world::kExplosionBox.min), v(world::kExplosionBox.max)) ? 1 : 0;
        }
        std::printf("[shot %2d] explosion box in view %3.0f%% of the shot\n", t, 100.0f * seen / samples);
        const bool throughout = seen == samples;
        if (t == 8 || t == 16) {
            EXPECT_TRUE(throughout) << "shot " << t << " loses the hut's box";
        } else {
            others += throughout ? 1 : 0;
        }
    }
    EXPECT_GE(others, 1) << "no shot besides 8 and 16 keeps the hut's box in view";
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

// Down the lane the camera glides at a walker's eye height over the lane, however the banks
// beside it rise; the road north looks past the crow on its post for nearly all of its length.
TEST(Shots, TheLaneShotsKeepTheirFraming) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    if (d.environment.empty()) {
        GTEST_SKIP() << "no environment mesh to look at";
    }
    constexpr int kDownTheLane = 15, kRoadNorth = 18;
    constexpr float kLowest = 120.0f, kHighest = 160.0f;
    float lowest = 1e9f, highest = -1e9f, lowestAt = 0;
    for (const Frame& f : d.walks[kDownTheLane]) {
        const auto ground = d.groundBelow(f.eye);
        ASSERT_TRUE(ground.has_value());
        const float height = f.eye.y - ground->y;
        highest = std::max(highest, height);
        if (height < lowest) {
            lowest = height;
            lowestAt = f.time / 10;
        }
    }
    std::printf("[shot %d] %3.0f to %3.0f above the ground\n", kDownTheLane, lowest, highest);
    EXPECT_GE(lowest, kLowest) << "at " << lowestAt << " s";
    EXPECT_LE(highest, kHighest);
    const float crowSeen = shareOfShot(kRoadNorth, [](const Frame& f, const math::Frustum& w) {
        return seenWithin(f, w, v(world::kCrowCentre), 900);
    });
    std::printf("[shot %d] the crow in view %3.0f%% of the shot\n", kRoadNorth, crowSeen * 100);
    EXPECT_GE(crowSeen, 0.8f);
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
        float range;  // the witches ride the far sky, seen whole through the far pass
    } flyers[] = {{"witches", 0, 1, 4000}, {"ghosts", 2, 3, 850}, {"bats", 4, 4, 850}, {"skulls", 5, 7, 850}};
    bool moonCrossed = false;
    for (const auto& flyer : flyers) {
        int shots = 0;
        for (int t = kFirstShot; t < kTrackCount; ++t) {
            bool crossed = false;
            for (std::size_t i = 0; i < d.walks[t].size() && !crossed; i += 4) {
                const Frame& f = d.walks[t][i];
                const math::Frustum view = withoutFarPlane(frameFrustum(f));
                const bool moon = pointInView(view, math::add(f.eye, math::scale(moonDirection, 500)));
                for (int p = flyer.first; p <= flyer.last && !crossed; ++p) {
                    for (std::size_t k = 0; k < d.walks[p].size() && !crossed; k += 8) {
                        crossed = seenWithin(f, view, d.walks[p][k].eye, flyer.range);
                    }
                }
                moonCrossed = moonCrossed || (crossed && moon && flyer.first == 0);
            }
            shots += crossed ? 1 : 0;
        }
        std::printf("[flyers] the %s cross the view of %d shots\n", flyer.name, shots);
        EXPECT_GE(shots, 1) << "no shot sees the " << flyer.name;
    }
    EXPECT_TRUE(moonCrossed) << "no witch crosses the moon";
}

}  // namespace
