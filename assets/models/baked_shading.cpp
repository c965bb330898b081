/*
 * Sums area-weighted face normals at each shared vertex, then turns the angle between that
 * smoothed normal and the light into a texture coordinate along the ramp.
 */
#include "assets/models/baked_shading.hpp"

#include <algorithm>

namespace assets::models {

Mesh& shadeAlongRamp(Mesh& m, const AtlasRect& ramp, Vec3 towardLight, float ambient) {
    const Vec3 light = normalize(towardLight);
    std::vector<Vec3> normals(m.positions.size(), Vec3{});
    for (const Face& f : m.faces) {
        const Vec3 n = m.faceNormal(f);  // area-weighted
        for (std::uint32_t k : f.corner) {
            normals[k] += n;
        }
    }
    for (Face& f : m.faces) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec3 n = normalize(normals[f.corner[k]]);
            // Facing the light gives 1, side-on 0.5 and facing away 0. Squared below, side-on with
            // ambient 0.15 lands at 0.15 + 0.85 * 0.25 = 0.3625.
            const float lit = std::clamp(0.5f + 0.5f * dot(n, light), 0.0f, 1.0f);
            f.uv0[k] = ramp.at(ambient + (1.0f - ambient) * lit * lit, 0.5f);
        }
        f.uv1 = f.uv0;
    }
    return m;
}

}  // namespace assets::models
