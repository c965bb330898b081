#include "assets/village/terrain.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/village/banks.hpp"

namespace assets::village {

namespace {

struct Knot {
    float z, x;
};
// The lane bends gently; between the pumpkins and the crow's post it swings east and back, so
// from either end it turns out of sight behind the land on the inside of the bend. It passes the
// crow's post at exactly the fence's distance.
constexpr std::array<Knot, 9> kRoadKnots{{{place::kMinZ, 110.0f},
                                          {-2600.0f, 100.0f},
                                          {-1600.0f, 45.0f},
                                          {-700.0f, 95.0f},
                                          {-150.0f, 235.0f},
                                          {place::kCrowPost.z, place::kCrowPost.x - place::kFenceOffset},
                                          {1300.0f, 45.0f},
                                          {2600.0f, 150.0f},
                                          {place::kMaxZ, 190.0f}}};

float hermite(float p0, float p1, float m0, float m1, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

float slopeAt(std::size_t i) {
    const std::size_t a = i == 0 ? 0 : i - 1;
    const std::size_t b = std::min(i + 1, kRoadKnots.size() - 1);
    return (kRoadKnots[b].x - kRoadKnots[a].x) / (kRoadKnots[b].z - kRoadKnots[a].z);
}

// Rolling land round -800, rising into hills beyond the eye ring.
float baseHeight(float x, float z) {
    float h = world::kGround + 44.0f * (fractalNoise(x / 900.0f + 7.3f, z / 900.0f + 2.1f, 3, 11) - 0.5f) +
              14.0f * (fractalNoise(x / 230.0f, z / 230.0f, 2, 12) - 0.5f);
    const float r = std::sqrt(x * x + z * z);
    const float hills = 0.55f + 0.9f * fractalNoise(x / 1400.0f + 3.0f, z / 1400.0f - 5.0f, 2, 13);
    h += smoothstep(3050.0f, 3800.0f, r) * 420.0f * hills;
    // Low ground on the eye ring, so eyes hang above it wherever they open.
    const float ring = 1.0f - smoothstep(150.0f, 320.0f, std::fabs(r - place::kEyeRing));
    return std::min(h, h + (place::kEyeRingGround - 12.0f - h) * ring);
}

// The sight lines to the ring's lowest eyes from the cameras inside it.
constexpr float kRingSightFrom = 2100.0f;
constexpr float kRingSightFull = 2330.0f;
constexpr float kLowestEyeSight = -712.0f;

float toward(float h, float target, float weight) {
    return h + (target - h) * weight;
}

float distance(Place a, float x, float z) {
    return std::sqrt((x - a.x) * (x - a.x) + (z - a.z) * (z - a.z));
}

// The land before the lane is carved: the hut's level yard, the graveyard's flat corner and the
// pumpkin patch's hollow worked into the rolling base.
float flatLandHeight(float x, float z) {
    float h = baseHeight(x, z);
    const float dx = std::max({place::kHutMin.x - 90.0f - x, 0.0f, x - place::kHutMax.x - 90.0f});
    const float dz = std::max({place::kHutMin.z - 90.0f - z, 0.0f, z - place::kHutMax.z - 90.0f});
    h = toward(h, place::kHutFloor - 2.0f, 1.0f - smoothstep(0.0f, 260.0f, std::sqrt(dx * dx + dz * dz)));
    h = toward(h, place::kGraveyardGround,
               1.0f - smoothstep(190.0f, 460.0f, distance(place::kSkeletons, x, z)));
    const float hollow = distance(place::kPumpkin, x, z);
    const float back = hollowBack(x, z);
    h = toward(h, place::kPumpkinGround,
               1.0f - smoothstep(150.0f - 30.0f * back, 600.0f - 300.0f * back, hollow));
    return h;
}

// The land with the banks that close the shots' views raised on it. Before the eye ring no bank
// rises into the sight lines from the village to the lowest eyes; the forest behind the ring
// closes those views instead.
float landHeight(float x, float z) {
    const float h = flatLandHeight(x, z);
    const float raised = villageBanks(flatLandHeight).raised(x, z, h);
    const float r = std::sqrt(x * x + z * z);
    if (r < kRingSightFrom || r > place::kEyeRing) {
        return raised;
    }
    const float cap = kLowestEyeSight + std::max(0.0f, kRingSightFull - r) * 1.2f;
    return std::max(h, std::min(raised, cap));
}

}  // namespace

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float roadCentreX(float z) {
    if (z <= kRoadKnots.front().z) {
        return kRoadKnots.front().x;
    }
    for (std::size_t i = 0; i + 1 < kRoadKnots.size(); ++i) {
        const Knot a = kRoadKnots[i];
        const Knot b = kRoadKnots[i + 1];
        if (z <= b.z) {
            const float span = b.z - a.z;
            return hermite(a.x, b.x, slopeAt(i) * span, slopeAt(i + 1) * span, (z - a.z) / span);
        }
    }
    return kRoadKnots.back().x;
}

float roadBed(float z) {
    // The land along the line, averaged across so the lane stays level from side to side.
    const float cx = roadCentreX(z);
    float sum = 0.0f;
    for (int i = -2; i <= 2; ++i) {
        sum += landHeight(cx + static_cast<float>(i) * 60.0f, z);
    }
    return sum / 5.0f + 2.0f;
}

float roadSurface(float x, float z) {
    const float across = (x - roadCentreX(z)) / kRoadHalfWidth;
    const float rut = std::exp(-((std::fabs(across) - 0.42f) * (std::fabs(across) - 0.42f)) / 0.012f);
    return roadBed(z) + 2.5f * (1.0f - across * across) - 4.0f * rut - 3.0f * across * across;
}

float bankLift(float x, float z) {
    return landHeight(x, z) - flatLandHeight(x, z);
}

float bankRoom(float x, float z) {
    return villageBanks(flatLandHeight).room(x, z, groundHeight(x, z));
}

float standingRoom(float x, float z) {
    return villageBanks(flatLandHeight).wayRoom(x, z, groundHeight(x, z));
}

bool behindTheCrow(float x, float y, float z) {
    return villageBanks(flatLandHeight).behindTheCrow(x, y, z);
}

float groundHeight(float x, float z) {
    const float h = landHeight(x, z);
    const float across = std::fabs(x - roadCentreX(z));
    const float flat = toward(h, roadBed(z), 1.0f - smoothstep(kRoadHalfWidth + 10.0f, 290.0f, across));
    // Under the lane's strip the ground sinks away, so the strip lies clear above it; at its edges
    // the grass rises over the strip's border.
    const float sink = 1.0f - smoothstep(kRoadHalfWidth - 30.0f, kRoadHalfWidth + 6.0f, across);
    return flat - 14.0f * sink;
}

std::vector<FencePost> fencePosts() {
    // Posts every 210 north and south of the crow's, a little crooked in their spacing.
    std::vector<FencePost> posts;
    Random random(0xFE5CE);
    for (int k = -9; k <= 8; ++k) {
        float z = place::kCrowPost.z + static_cast<float>(k) * 210.0f;
        if (k != 0) {
            z += random.uniform(-25.0f, 25.0f);
        }
        const float x = k == 0 ? place::kCrowPost.x : roadCentreX(z) + place::kFenceOffset;
        posts.push_back({{x, z}, k == 0});
    }
    return posts;
}

}  // namespace assets::village
