/*
 * Turns the sections into rings by estimating the direction of the centre line at each one and
 * placing an ellipse across it; a section of no width becomes a single point.
 */
#include "assets/models/sections.hpp"

#include <algorithm>
#include <cmath>

namespace assets::models {

std::vector<std::vector<Vec3>> sectionRings(const std::vector<BodyRing>& s, int points) {
    std::vector<std::vector<Vec3>> rings;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Vec3 c{0, s[i].y, s[i].z};
        if (s[i].halfWidth <= 0) {
            rings.push_back({c});
            continue;
        }
        // Direction comes from both neighbours; an end section uses itself for the one it lacks.
        const std::size_t a = i > 0 ? i - 1 : 0, b = std::min(i + 1, s.size() - 1);
        const Vec3 t = normalize(Vec3{0, s[b].y, s[b].z} - Vec3{0, s[a].y, s[a].z});
        // The sign keeps up.y from going negative, whichever way the line runs in z, so the rings
        // do not turn over.
        const Vec3 up = normalize(cross(Vec3{1, 0, 0}, t)) * (t.z <= 0 ? 1.0f : -1.0f);
        std::vector<Vec3> ring;
        for (int j = 0; j < points; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(points);
            ring.push_back(c + Vec3{s[i].halfWidth * std::cos(phi), 0, 0} +
                           up * (s[i].halfHeight * std::sin(phi)));
        }
        rings.push_back(ring);
    }
    return rings;
}

}  // namespace assets::models
