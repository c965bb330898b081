/*
 * Builds the ground from two unevenly spaced axes: a vertex at each crossing, two triangles per
 * cell and a wall hung from the border. The grid's vertices must be added first and column by
 * column, because faces and wall find them by computing an index from that order. Each face gets
 * one coordinate set that tiles by world position and one that spreads the grid over a single
 * light map.
 */
#include "assets/village/ground_grid.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

void appendSpan(std::vector<float>& out, float from, float to, float step) {
    // An empty span adds nothing. Otherwise `from` is left out, as the caller already has it, so
    // joined spans repeat no value.
    if (to <= from) {
        return;
    }
    // Rounds the count up so steps never exceed `step`: 100 units at 40 gives 3 steps of 33.3. The
    // last value is `to` itself, free of rounding.
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
    for (int i = 1; i <= n; ++i) {
        out.push_back(i == n ? to : from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
    }
}

// Dug earth in the pumpkin patch's hollow, with a ragged rim.
bool inPatch(float x, float z) {
    const float d = std::sqrt((x - place::kPumpkin.x) * (x - place::kPumpkin.x) +
                              (z - place::kPumpkin.z) * (z - place::kPumpkin.z));
    return d < 300.0f + 90.0f * fractalNoise(x / 120.0f, z / 120.0f, 2, 31);
}

}  // namespace

std::vector<float> gridAxis(float min, float max, float coreMin, float coreMax, float fine, float coarse) {
    // A core outside the range collapses to an empty span, and the axis still rises from min to
    // max.
    coreMin = std::clamp(coreMin, min, max);
    coreMax = std::clamp(coreMax, coreMin, max);
    std::vector<float> out{min};
    appendSpan(out, min, coreMin, coarse);
    appendSpan(out, coreMin, coreMax, fine);
    appendSpan(out, coreMax, max, coarse);
    return out;
}

Mesh groundGrid() {
    const std::vector<float> xs = gridAxis(place::kMinX, place::kMaxX, -1700.0f, 1400.0f, 40.0f, 110.0f);
    const std::vector<float> zs = gridAxis(place::kMinZ, place::kMaxZ, -2300.0f, 2700.0f, 40.0f, 110.0f);
    const auto nx = static_cast<std::uint32_t>(xs.size());
    const auto nz = static_cast<std::uint32_t>(zs.size());
    // 1024 - 8 - 1 = 1015 texels, so grid lines run from texel centre 4.5 to 1019.5 and leave the
    // gutter clear. Coordinates follow the index, not the position, so a fine cell gets as many
    // texels as a coarse one.
    const float span = static_cast<float>(kGroundPageSize - 2 * kGutter - 1);
    auto lightUv = [&](std::uint32_t i, std::uint32_t k) {
        return Vec2{
            (kGutter + 0.5f + span * static_cast<float>(i) / static_cast<float>(nx - 1)) / kGroundPageSize,
            (kGutter + 0.5f + span * static_cast<float>(nz - 1 - k) / static_cast<float>(nz - 1)) /
                kGroundPageSize};
    };
    auto tileUv = [&](std::uint32_t i, std::uint32_t k) { return Vec2{xs[i] / 230.0f, -zs[k] / 230.0f}; };

    Mesh m;
    for (float x : xs) {
        for (float z : zs) {
            m.addVertex({x, groundHeight(x, z), z});
        }
    }
    auto id = [&](std::uint32_t i, std::uint32_t k) { return i * nz + k; };
    auto quad = [&](std::uint32_t i, std::uint32_t k, std::uint32_t material) {
        const std::array<std::uint32_t, 4> c{id(i, k), id(i, k + 1), id(i + 1, k + 1), id(i + 1, k)};
        const std::array<std::pair<std::uint32_t, std::uint32_t>, 4> g{
            {{i, k}, {i, k + 1}, {i + 1, k + 1}, {i + 1, k}}};
        // Split along the diagonal that follows the land, so ridges do not saw-tooth.
        const float d02 = std::fabs(m.positions[c[0]].y - m.positions[c[2]].y);
        const float d13 = std::fabs(m.positions[c[1]].y - m.positions[c[3]].y);
        // The flatter diagonal wins: 0 gives triangles 0-1-2 and 0-2-3, and 1 gives 1-2-3 and
        // 1-3-0.
        const int s = d02 <= d13 ? 0 : 1;
        for (int t = 0; t < 2; ++t) {
            const int a = s;
            const int b = s + 1 + t;
            const int e = (s + 2 + t) % 4;
            models::Face f;
            f.corner = {c[a], c[b], c[e]};
            for (int j = 0; j < 3; ++j) {
                const int q = j == 0 ? a : (j == 1 ? b : e);
                f.uv0[j] = tileUv(g[q].first, g[q].second);
                f.uv1[j] = lightUv(g[q].first, g[q].second);
            }
            f.material = material;
            f.smoothing = 1;
            m.faces.push_back(f);
        }
    };
    for (std::uint32_t i = 0; i + 1 < nx; ++i) {
        for (std::uint32_t k = 0; k + 1 < nz; ++k) {
            const float cx = (xs[i] + xs[i + 1]) * 0.5f;
            const float cz = (zs[k] + zs[k + 1]) * 0.5f;
            // The cell's centre decides for the whole cell, so the rim follows cell borders.
            quad(i, k, inPatch(cx, cz) ? kSoil : kGrass);
        }
    }

    // The skirt: the border walked round clockwise from above, each edge hung down to the bottom
    // of the box, facing out.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ring;
    // The four loops skip corners already taken, so each border point appears once: a 3 by 3 grid
    // gives 8.
    for (std::uint32_t k = 0; k < nz; ++k)
        ring.push_back({0, k});
    for (std::uint32_t i = 1; i < nx; ++i)
        ring.push_back({i, nz - 1});
    // Testing before the decrement lets the unsigned counter reach 0 inside the loop without
    // wrapping.
    for (std::uint32_t k = nz - 1; k-- > 0;)
        ring.push_back({nx - 1, k});
    for (std::uint32_t i = nx - 1; i-- > 1;)
        ring.push_back({i, 0});
    for (std::size_t j = 0; j < ring.size(); ++j) {
        const auto [i0, k0] = ring[j];
        const auto [i1, k1] = ring[(j + 1) % ring.size()];
        // Copied by value, because addVertex grows the list they come from.
        const Vec3 top0 = m.positions[id(i0, k0)];
        const Vec3 top1 = m.positions[id(i1, k1)];
        const std::uint32_t a = m.addVertex(top0);
        const std::uint32_t b = m.addVertex(top1);
        const std::uint32_t c = m.addVertex({top1.x, place::kMinY, top1.z});
        const std::uint32_t d = m.addVertex({top0.x, place::kMinY, top0.z});
        const Vec2 l0 = lightUv(i0, k0);
        const Vec2 l1 = lightUv(i1, k1);
        for (const std::array<std::uint32_t, 3>& tri : {std::array<std::uint32_t, 3>{a, c, b}, {a, d, c}}) {
            models::Face f;
            f.corner = tri;
            for (int q = 0; q < 3; ++q) {
                const Vec3 p = m.positions[tri[q]];
                // Along a border edge only x or z changes, so their sum tiles all four walls at
                // the same scale.
                f.uv0[q] = {(p.x + p.z) / 230.0f, -p.y / 230.0f};
                // The bottom corners reuse the light coordinates of the border point above, so the
                // rim's light runs straight down the wall.
                f.uv1[q] = tri[q] == b || tri[q] == c ? l1 : l0;
            }
            f.material = kGrass;
            f.smoothing = 2;
            m.faces.push_back(f);
        }
    }
    return m;
}

}  // namespace assets::village
