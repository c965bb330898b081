/*
 * Paints the witch's texture atlas at twice its final size and averages it down, so that ragged
 * alpha edges come out smooth. Solid parts get a plain dark-to-lit ramp; cloak, hair and twigs get
 * a colour plus an alpha that cuts out their shape. The canvas starts fully clear and the kClear
 * rectangle is never painted, which keeps the box slivers that sample it invisible.
 */
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/texture_paint.hpp"
#include "assets/models/witch/witch_parts.hpp"

namespace assets::models {

namespace {

using assets::Rgba;
constexpr int kSuper = 2;

void ramp(assets::Canvas& c, const AtlasRect& r, Rgba shadow, Rgba lit) {
    paintRect(c, r, [=](float s, float, float, float) { return lerpRgba(shadow, lit, s); });
}

// Strands along s: `count` across t, each thinning to its tip, clear between them.
float strands(float s, float t, float count, std::uint32_t seed) {
    // Wobble moves a strand by at most 0.25 * 0.3 = 0.075 of its cell, so at a cell border
    // `across` is still at least 0.85. That is past the 0.75 cut-off, so neighbouring strands
    // never merge.
    const float k = t * count;
    const float cell = std::floor(k);
    const float wobble = 0.25f * std::sin(s * 9.0f + cell * 2.1f);
    const float across = std::abs(k - cell - 0.5f + wobble * 0.3f) * 2.0f;
    const float len = 0.75f + 0.25f * hash01(static_cast<std::uint32_t>(cell), 0, seed);
    return smoothstep(0.75f, 0.35f, across) * smoothstep(len, len - 0.2f, s);
}

}  // namespace

// Drawn unlit: the solid parts take their light from ramps painted dark to moonlit, the cloak and
// hair carry folds and rags of their own.
assets::Canvas witchTexture() {
    const int size = witch_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 0});
    ramp(c, witch_atlas::kDress, {0.03f, 0.02f, 0.05f, 1}, {0.30f, 0.22f, 0.42f, 1});
    ramp(c, witch_atlas::kSkin, {0.05f, 0.08f, 0.05f, 1}, {0.46f, 0.62f, 0.38f, 1});
    ramp(c, witch_atlas::kHat, {0.02f, 0.02f, 0.03f, 1}, {0.22f, 0.21f, 0.28f, 1});
    ramp(c, witch_atlas::kBand, {0.08f, 0.02f, 0.04f, 1}, {0.55f, 0.12f, 0.2f, 1});
    ramp(c, witch_atlas::kWood, {0.05f, 0.03f, 0.02f, 1}, {0.42f, 0.3f, 0.18f, 1});
    ramp(c, witch_atlas::kStraw, {0.08f, 0.06f, 0.02f, 1}, {0.62f, 0.52f, 0.3f, 1});
    ramp(c, witch_atlas::kBoot, {0.02f, 0.02f, 0.02f, 1}, {0.22f, 0.2f, 0.2f, 1});
    ramp(c, witch_atlas::kEye, {0.9f, 0.75f, 0.15f, 1}, {0.95f, 0.85f, 0.3f, 1});
    paintRect(c, witch_atlas::kCloak, [](float s, float t, float, float) {
        const float folds = 0.5f + 0.5f * std::sin(s * 7.0f * kPi + t * 4.0f);
        const float n = assets::fractalNoise(s * 10.0f, t * 8.0f, 3, 5u);
        Rgba col = lerpRgba(Rgba{0.06f, 0.035f, 0.09f, 1}, Rgba{0.34f, 0.22f, 0.46f, 1},
                            0.7f * folds * (1.0f - 0.5f * t) + 0.2f * n);
        // The noise row is fixed at 0.5, so the tail depends on s alone and each column of the
        // cloak ends at one height.
        const float tail =
            0.78f + 0.14f * assets::fractalNoise(s * 14.0f, 0.5f, 2, 7u) + 0.05f * std::sin(s * 31.0f);
        // The sides fray only near the tail: at s = 0 without noise, (1 - t) * 2 keeps the edge
        // opaque until t passes 0.75.
        const float edge = std::min(s, 1.0f - s) * 12.0f + 0.4f * n;
        col.a = smoothstep(tail + 0.02f, tail - 0.02f, t) * smoothstep(0.2f, 0.5f, edge + (1.0f - t) * 2.0f);
        return col;
    });
    paintRect(c, witch_atlas::kHair, [](float s, float t, float, float) {
        Rgba col = lerpRgba(Rgba{0.25f, 0.25f, 0.28f, 1}, Rgba{0.7f, 0.7f, 0.72f, 1},
                            0.5f + 0.5f * std::sin(t * 40.0f));
        col.a = strands(s, t, 7, 11u);
        return col;
    });
    paintRect(c, witch_atlas::kTwigs, [](float s, float t, float, float) {
        Rgba col = lerpRgba(Rgba{0.15f, 0.11f, 0.05f, 1}, Rgba{0.5f, 0.4f, 0.22f, 1}, 1.0f - s);
        // The second factor fades out by the cell border, trimming twigs where the wobble carries
        // them towards it.
        col.a =
            strands(s, t, 5, 17u) * smoothstep(0.9f, 0.6f, std::abs(std::fmod(t * 5.0f, 1.0f) - 0.5f) * 2.0f);
        return col;
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
