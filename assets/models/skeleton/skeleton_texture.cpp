/*
 * Paints the skeleton's atlas from layered noise on an enlarged canvas, then shrinks it. Each
 * region has its own paint function, which turns a position inside the region into a colour by
 * blending two base colours with noise as the weight. The fixed seeds make every run give the same
 * picture.
 */
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/skeleton/skeleton_parts.hpp"
#include "assets/models/texture_paint.hpp"

namespace assets::models {

namespace {

using assets::Rgba;
constexpr int kSuper = 2;

Rgba oldBone(float s, float t, float k, std::uint32_t seed, float dirt) {
    const float n = assets::fractalNoise(s * 30.0f * k, t * 10.0f * k, 4, seed);
    // k stretches the fine noise but not these broad patches, and the shifted seed keeps the two
    // patterns from matching.
    const float blotch = assets::fractalNoise(s * 8.0f, t * 3.0f, 3, seed + 3);
    const Rgba ivory{0.78f, 0.72f, 0.58f, 1}, grime{0.36f, 0.3f, 0.22f, 1};
    // The weights add up and lerpRgba clamps them: on the ribs, blotch 0.85 and n 0.5 give 0.2 +
    // 0.5 + 0.1 = 0.8 grime.
    return lerpRgba(ivory, grime, dirt + 0.5f * smoothstep(0.5f, 0.85f, blotch) + 0.2f * n);
}

}  // namespace

// Lit by the moonlight, so the picture is the bones' own colour: old ivory, dirt in patches, the
// small bones and ribs darker, the spade's wood and rusted iron.
assets::Canvas skeletonTexture() {
    const int size = skel_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 1});
    paintRect(c, skel_atlas::kBone,
              [](float s, float t, float, float) { return oldBone(s, t, 1.0f, 3u, 0.05f); });
    paintRect(c, skel_atlas::kRibs,
              [](float s, float t, float, float) { return oldBone(s, t, 1.5f, 13u, 0.2f); });
    paintRect(c, skel_atlas::kWood, [](float s, float t, float, float) {
        // Noise runs 15 times faster along t than s, so the grain forms streaks along s.
        const float grain = assets::fractalNoise(s * 4.0f, t * 60.0f, 3, 23u);
        return lerpRgba(Rgba{0.18f, 0.11f, 0.06f, 1}, Rgba{0.38f, 0.26f, 0.15f, 1}, grain);
    });
    paintRect(c, skel_atlas::kIron, [](float s, float t, float, float) {
        const float rust = assets::fractalNoise(s * 12.0f, t * 12.0f, 4, 29u);
        return lerpRgba(Rgba{0.22f, 0.22f, 0.24f, 1}, Rgba{0.4f, 0.18f, 0.07f, 1},
                        smoothstep(0.35f, 0.7f, rust));
    });
    paintRect(c, {0.5f, 0.75f, 1.0f, 1.0f}, [](float, float, float, float) {
        return Rgba{0.03f, 0.025f, 0.02f, 1};
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
