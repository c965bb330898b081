#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/skull/skull_parts.hpp"
#include "assets/models/texture_paint.hpp"
#include "world/world_layout.hpp"

namespace assets::models {

namespace {

using assets::Rgba;

constexpr int kSuper = 2;
const Rgba kIvory{0.80f, 0.74f, 0.60f, 1};
const Rgba kGrime{0.42f, 0.35f, 0.25f, 1};
const Rgba kHollow{0.035f, 0.025f, 0.02f, 1};

// Old bone: ivory with brown grime in the hollows of the noise and hairline cracks.
Rgba bone(float s, float t, float scaleU, float scaleV, std::uint32_t seed) {
    const float n = assets::fractalNoise(s * scaleU, t * scaleV, 4, seed);
    const float blotch = assets::fractalNoise(s * scaleU * 0.35f, t * scaleV * 0.35f, 3, seed + 7);
    Rgba c = lerpRgba(kIvory, kGrime, smoothstep(0.45f, 0.8f, blotch) * 0.7f + 0.15f * n);
    const float crack =
        std::abs(assets::fractalNoise(s * scaleU * 0.8f, t * scaleV * 0.8f, 3, seed + 13) - 0.5f);
    return lerpRgba(c, kGrime, smoothstep(0.018f, 0.004f, crack) * 0.8f);
}

}  // namespace

assets::Canvas skullTexture() {
    const int size = skull_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 1});
    const Placement place = skullPlacement();
    paintRect(c, skull_atlas::kBone, [&place](float s, float t, float, float) {
        // Darker towards the base of the skull, where dirt collects and light does not reach.
        Rgba col = lerpRgba(bone(s, t, 24, 12, 5u), kGrime, smoothstep(0.55f, 1.0f, t) * 0.45f);
        // Where this texel lands on the placed skull: the sockets and the nose are painted there.
        const float phi = kPi * (1.0f - t), a = 2.0f * kPi * s;
        const Vec3 p =
            place(craniumShape({std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a)}));
        if (p.z > -4.0f) {
            return col;
        }
        for (const world::Point& eye : world::kSkullEyeOffsets) {
            const float r = std::hypot(p.x - eye.x, (p.y - eye.y) / 0.95f) / kSocketRadius;
            col = lerpRgba(col, kHollow, smoothstep(1.05f, 0.6f, r));
            col = lerpRgba(col, kGrime, smoothstep(1.35f, 1.0f, r) * smoothstep(0.8f, 1.0f, r) * 0.5f);
        }
        // The nasal opening: a pear pointing up.
        const float ny = (p.y - kNoseY) / 2.6f,
                    nx = std::abs(p.x) / (1.6f * (0.55f + 0.45f * smoothstep(1.0f, -1.0f, ny)));
        return lerpRgba(col, kHollow, smoothstep(1.1f, 0.8f, std::max(nx, std::abs(ny))));
    });
    paintRect(c, skull_atlas::kJaw, [](float s, float t, float, float) { return bone(s, t, 12, 6, 17u); });
    paintRect(c, skull_atlas::kTeeth, [](float s, float t, float, float) {
        // Sixteen teeth across the arch, each rounded at its tip, with dark gaps between.
        const float k = s * 16.0f;
        const float across = std::abs(k - std::floor(k) - 0.5f) * 2.0f;  // 0 mid-tooth, 1 at a gap
        const float tip = 0.72f + 0.2f * std::sqrt(std::max(0.0f, 1.0f - across * across));
        const float tooth = smoothstep(0.95f, 0.8f, across) * smoothstep(tip + 0.04f, tip - 0.04f, t) *
                            smoothstep(0.12f, 0.2f, t);
        const float n = assets::fractalNoise(s * 40.0f, t * 6.0f, 2, 29u);
        const Rgba enamel = lerpRgba(Rgba{0.86f, 0.80f, 0.64f, 1}, kGrime, 0.25f * n + 0.3f * t * t);
        const Rgba gum = lerpRgba(bone(s, t, 30, 4, 31u), kHollow, smoothstep(0.0f, 0.3f, t) * 0.5f);
        return lerpRgba(t < 0.2f ? gum : kHollow, enamel, tooth);
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
