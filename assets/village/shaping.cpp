/*
 * Builds a grid patch and a noise-shaped boulder, and gives meshes texture coordinates projected
 * along the world axes.
 */
#include "assets/village/shaping.hpp"

#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"

namespace assets::village {

Mesh& projectUv(Mesh& mesh, float repeat) {
    for (models::Face& f : mesh.faces) {
        // One normal picks the plane for all three corners, so a triangle is not torn between two
        // projections.
        const Vec3 n = mesh.faceNormal(f);
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = mesh.positions[f.corner[k]];
            Vec2 uv;
            if (ay >= ax && ay >= az) {
                uv = {p.x, -p.z};
            } else if (ax >= az) {
                // The sign turns u round on opposite walls, so the picture is not mirrored. With
                // repeat 200, a corner at x 300, y 100 on a wall facing +z gets (1.5, -0.5).
                uv = {n.x > 0 ? -p.z : p.z, -p.y};
            } else {
                uv = {n.z > 0 ? p.x : -p.x, -p.y};
            }
            f.uv0[k] = uv * (1.0f / repeat);
        }
    }
    return mesh;
}

Mesh patch(Vec3 origin, Vec3 across, Vec3 up, int nu, int nv) {
    Mesh m;
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nu);
            const float v = static_cast<float>(j) / static_cast<float>(nv);
            m.addVertex(origin + across * u + up * v);
        }
    }
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Vertices lie row by row, nu + 1 to a row: in a 3 by 2 grid the last quad starts at 1
            // * 4 + 2 = 6. Both counts must be at least 1.
            const auto a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            auto uv = [&](int ii, int jj) {
                return Vec2{static_cast<float>(ii) / static_cast<float>(nu),
                            1.0f - static_cast<float>(jj) / static_cast<float>(nv)};
            };
            m.addQuad(a, a + row, a + row + 1, a + 1,
                      {uv(i, j), uv(i, j + 1), uv(i + 1, j + 1), uv(i + 1, j)});
        }
    }
    return m;
}

Mesh boulder(float radius, float flatten, std::uint32_t seed) {
    Mesh m = models::sphere(radius, 9, 6);
    m.weld(radius * 1e-3f);
    const float s = static_cast<float>(seed % 997);
    m.deform([&](Vec3 p) {
        const Vec3 d = models::normalize(p);
        // Noise of 0.5 leaves the radius unchanged. Sampling the direction makes the lumps grow in
        // proportion with the stone.
        const float bump = 0.75f + 0.5f * fractalNoise(d.x * 1.7f + s, d.z * 1.7f + d.y * 1.3f, 2, seed);
        Vec3 q = p * bump;
        q.y *= flatten;
        return q;
    });
    return m;
}

}  // namespace assets::village
