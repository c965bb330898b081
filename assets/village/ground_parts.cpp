/*
 * Builds the ground and what lies flat on it: the lane, cut into strips along z, and the stepping
 * stones from the hut's door. Heights and the lane's centre come from the terrain functions at
 * each point, so neighbouring pieces agree. The object names matter beyond grouping: the light
 * baker puts "Road" faces, stones included, on a layer that rays from the "Ground" part ignore.
 */
#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/ground_grid.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

// The lane from z0 to z1: a strip a little wider than its bed, so the grass rises over its border.
Mesh roadStrip(float z0, float z1) {
    const std::vector<float> zs = gridAxis(z0, z1, -2400.0f, 2700.0f, 30.0f, 90.0f);
    constexpr int kAcross = 8;
    Mesh m;
    for (float z : zs) {
        const float cx = roadCentreX(z);
        for (int i = 0; i <= kAcross; ++i) {
            const float a = (static_cast<float>(i) / kAcross * 2.0f - 1.0f) * 1.16f;
            const float x = cx + a * kRoadHalfWidth;
            m.addVertex({x, roadSurface(x, z), z});
        }
    }
    const auto row = static_cast<std::uint32_t>(kAcross + 1);
    // A row holds 9 vertices, so row k starts at 9k; stepping along z before x makes the quad's
    // first two edges cross upwards.
    for (std::uint32_t k = 0; k + 1 < zs.size(); ++k) {
        for (std::uint32_t i = 0; i < kAcross; ++i) {
            const std::uint32_t a = k * row + i;
            auto uv = [&](std::uint32_t ii, std::uint32_t kk) {
                // v comes from the world z, not from the strip's start, so the mud runs on
                // unbroken into the next strip.
                return Vec2{static_cast<float>(ii) / kAcross, -zs[kk] / 250.0f};
            };
            m.addQuad(a, a + row, a + row + 1, a + 1,
                      {uv(i, k), uv(i, k + 1), uv(i + 1, k + 1), uv(i + 1, k)});
        }
    }
    return m.setMaterial(kMud).setSmoothing(1);
}

// Flat stones from the hut's door to the lane.
Mesh gardenPath() {
    Mesh path;
    Random random(0x9A7D);
    const Place from = place::kHutDoor + Place{40.0f, 0.0f};
    const Place to{roadCentreX(700.0f) - kRoadHalfWidth - 30.0f, 700.0f};
    const int count = 17;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float x = from.x + (to.x - from.x) * t + random.uniform(-10.0f, 10.0f);
        // The bend is 0 at the door and 25 * sin(5), about -24, at the far end: the last stone
        // lies near z = 676 before its jitter.
        const float z =
            from.z + (to.z - from.z) * t + 25.0f * std::sin(t * 5.0f) + random.uniform(-8.0f, 8.0f);
        const float r = random.uniform(20.0f, 28.0f);
        Mesh stone = models::cylinder(r, 5.0f, 7)
                         .scale({1.0f, 1.0f, random.uniform(0.65f, 0.9f)})
                         .rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 180.0f)))
                         .translate({x, groundHeight(x, z) - 2.5f, z});
        path.append(stone);
    }
    return path.setMaterial(kStone);
}

}  // namespace

std::vector<Part> groundParts() {
    std::vector<Part> parts;
    Part ground{"Ground", groundGrid(), 0.0f};
    ground.ownPageSize = kGroundPageSize;
    parts.push_back(std::move(ground));
    // In lengths of a few hundred units, so its light-map charts pack well.
    for (float z = kRoadSouthZ; z < kRoadNorthZ - 1.0f; z += 600.0f) {
        // The last strip is cut off at the north end; the loop's 1-unit margin keeps float
        // rounding from adding a sliver after it.
        parts.push_back({"Road", roadStrip(z, std::min(z + 600.0f, kRoadNorthZ)), 5.0f});
    }
    parts.push_back({"Road", gardenPath(), 3.0f});
    return parts;
}

}  // namespace assets::village
