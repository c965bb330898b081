#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

#include "effects/eye_ring.hpp"
#include "scene_data_fixture.hpp"
#include "shot_view.hpp"
#include "world/world_layout.hpp"

namespace {

using namespace scene_data_test;
using math::Vector3;

constexpr int kForestEdgeShot = 11;
constexpr float kStepsPerSecond = 10.0f;

// The two eyes of a pair placed at `angle` degrees with its middle at `height`: the picture runs
// 100 along the ring's tangent from its point on the ring, and the eyes sit about a third in from
// either end.
std::array<Vector3, 2> eyesOf(float angle, float height) {
    const float a = angle * 0.017453292f, b = (angle + 90.0f) * 0.017453292f;
    const Vector3 r{world::kEyeRingRadius * std::cos(a), height, world::kEyeRingRadius * std::sin(a)};
    const Vector3 along{world::kEyeWidth * std::cos(b), 0.0f, world::kEyeWidth * std::sin(b)};
    return {math::add(r, math::scale(along, 0.3f)), math::add(r, math::scale(along, 0.7f))};
}

// A point the frame shows within the far plane.
bool inView(const Frame& f, const math::Frustum& view, const Vector3& p) {
    return math::length(math::subtract(p, f.eye)) <= world::kFarPlane && pointInView(view, p);
}

// Nothing of the environment lies between the camera and the point.
bool clear(const SceneData& d, const Frame& f, const Vector3& p) {
    return !d.environment.meets(f.eye, math::subtract(p, f.eye), 1.0f);
}

struct EdgeRun {
    float longestSeen = 0.0f;    // seconds, the most one pair showed at one place
    float longestInView = 0.0f;  // the same were nothing in the way
};

// One run of the forest-edge shot with the eye ring as the scene runs it, its random numbers from
// `seed`: the ring has been running for a while when the shot begins, and steps with the camera.
// A pair counts while it is open (any picture but the closed one), both its eyes in view and the
// rays from the camera to them clear of the environment.
EdgeRun runShot(const SceneData& d, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    effects::EyeRing ring;
    ring.useRandom(effects::RandomSource([&] { return unit(generator); }));
    ring.placeAll();
    const float warmUp = 300.0f + 600.0f * unit(generator);
    for (float t = 0.0f; t < warmUp; t += kFrameStep) {
        ring.update(kFrameStep);
    }
    std::array<float, effects::kEyePairs> seenAtPlace{}, inViewAtPlace{};
    std::array<float, effects::kEyePairs> placeAngle{};
    for (std::size_t i = 0; i < effects::kEyePairs; ++i) {
        placeAngle[i] = ring.pairs()[i].angle;
    }
    EdgeRun run;
    for (const Frame& f : d.walks[kForestEdgeShot]) {
        ring.update(kFrameStep);
        const math::Frustum view = frameFrustum(f);
        for (std::size_t i = 0; i < effects::kEyePairs; ++i) {
            const effects::EyePair& p = ring.pairs()[i];
            if (p.angle != placeAngle[i]) {
                placeAngle[i] = p.angle;
                seenAtPlace[i] = 0.0f;
                inViewAtPlace[i] = 0.0f;
            }
            if (p.frame == 0) {
                continue;
            }
            const auto eyes = eyesOf(p.angle, p.height);
            if (!inView(f, view, eyes[0]) || !inView(f, view, eyes[1])) {
                continue;
            }
            inViewAtPlace[i] += kFrameStep / kStepsPerSecond;
            run.longestInView = std::max(run.longestInView, inViewAtPlace[i]);
            if (clear(d, f, eyes[0]) && clear(d, f, eyes[1])) {
                seenAtPlace[i] += kFrameStep / kStepsPerSecond;
                run.longestSeen = std::max(run.longestSeen, seenAtPlace[i]);
            }
        }
    }
    return run;
}

// The eyes land anywhere on the ring, so the shot must see enough of the ring and the forest in
// front of it must leave most of that open: in at least three runs of four, some pair peers out,
// open and unhidden, for two seconds or more.
constexpr float kTargetShare = 0.75f;

TEST(ForestEdge, EyesPeerOutInMostRunsOfTheShot) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    if (d.environment.empty()) {
        GTEST_SKIP() << "no environment mesh to look at";
    }
    ASSERT_FALSE(d.walks[kForestEdgeShot].empty());
    constexpr int kRuns = 200;
    int seen = 0, inViewOnly = 0;
    for (int s = 0; s < kRuns; ++s) {
        const EdgeRun run = runShot(d, 0x5EED0000u + static_cast<std::uint32_t>(s));
        seen += run.longestSeen >= 2.0f ? 1 : 0;
        inViewOnly += run.longestInView >= 2.0f ? 1 : 0;
    }
    const float share = static_cast<float>(seen) / kRuns;
    const float reach = static_cast<float>(inViewOnly) / kRuns;
    std::printf("[forest edge] a pair seen for 2 s in %.0f%% of %d runs; with nothing in the way %.0f%%\n",
                share * 100, kRuns, reach * 100);
    EXPECT_GE(reach, kTargetShare) << "the shot sees too little of the ring";
    EXPECT_GE(share, kTargetShare) << "the forest hides the eyes";
}

// What the forest hides of the ring the shot sees: every 200 ms, points of the ring every half
// degree at the pairs' lowest, middle and highest heights, those in view within the far plane.
TEST(ForestEdge, TheTreesBeforeTheRingHideLittleOfIt) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    if (d.environment.empty()) {
        GTEST_SKIP() << "no environment mesh to look at";
    }
    const std::vector<Frame>& frames = d.walks[kForestEdgeShot];
    const auto every = static_cast<std::size_t>(2.0f / kFrameStep + 0.5f);
    int inView = 0, hidden = 0;
    for (std::size_t k = 0; k < frames.size(); k += every) {
        const Frame& f = frames[k];
        const math::Frustum view = frameFrustum(f);
        for (int a = 0; a < 720; ++a) {
            for (float y : {world::kEyeRingLowY, (world::kEyeRingLowY + world::kEyeRingHighY) / 2,
                            world::kEyeRingHighY}) {
                const float r = static_cast<float>(a) * 0.5f * 0.017453292f;
                const Vector3 p{world::kEyeRingRadius * std::cos(r), y, world::kEyeRingRadius * std::sin(r)};
                const Vector3 to = math::subtract(p, f.eye);
                if (math::length(to) > world::kFarPlane || !pointInView(view, p)) {
                    continue;
                }
                ++inView;
                hidden += d.environment.meets(f.eye, to, 1.0f) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(inView, 0) << "the shot never sees the ring";
    const float share = static_cast<float>(hidden) / static_cast<float>(inView);
    std::printf("[forest edge] the trees hide %.0f%% of the ring the shot sees\n", share * 100);
    EXPECT_LE(share, 0.30f);
}

}  // namespace
