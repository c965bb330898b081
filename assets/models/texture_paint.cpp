/*
 * Helpers for painting textures in code: one walks the pixels of an atlas rectangle and asks a
 * callback for each colour, the others blend, clamp, ramp and hash the values such callbacks work
 * with.
 */
#include "assets/models/texture_paint.hpp"

#include <algorithm>

namespace assets::models {

void paintRect(assets::Canvas& c, const AtlasRect& r,
               const std::function<assets::Rgba(float, float, float, float)>& paint) {
    // Edges are cut to whole pixels and the far edge is left out, so rectangles sharing an edge
    // neither overlap nor leave a gap: on a 1024 canvas, u 0.5 ends one at 511 and starts the next
    // at 512.
    const int x0 = static_cast<int>(r.u0 * static_cast<float>(c.width())),
              x1 = static_cast<int>(r.u1 * static_cast<float>(c.width()));
    const int y0 = static_cast<int>(r.v0 * static_cast<float>(c.height())),
              y1 = static_cast<int>(r.v1 * static_cast<float>(c.height()));
    const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float s = (static_cast<float>(x - x0) + 0.5f) / w;
            const float t = (static_cast<float>(y - y0) + 0.5f) / h;
            c.setPixel(x, y, paint(s, t, w, h));
        }
    }
}

assets::Rgba lerpRgba(const assets::Rgba& a, const assets::Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x8DA6B343u ^ b * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, and both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

}  // namespace assets::models
