#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/bat/bat_parts.hpp"
#include "assets/models/texture_paint.hpp"

namespace assets::models {

namespace {

using assets::Rgba;
constexpr int kSuper = 2;

}  // namespace

// Drawn unlit, so the picture carries the light: dark brown fur catching cold moonlight on its
// back, near-black membranes with lighter veins along the fingers.
assets::Canvas batTexture() {
    const int size = bat_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 1});
    paintRect(c, bat_atlas::kFur, [](float s, float t, float, float) {
        const float fur = assets::fractalNoise(s * 60.0f, t * 30.0f, 3, 3u);
        // u runs round the body from +x: the back (top) is at a quarter turn.
        const float top = 0.5f + 0.5f * std::sin(2.0f * kPi * s);
        const Rgba base = lerpRgba(Rgba{0.07f, 0.055f, 0.05f, 1}, Rgba{0.2f, 0.16f, 0.13f, 1}, 0.6f * fur);
        return lerpRgba(base, Rgba{0.36f, 0.37f, 0.45f, 1}, 0.45f * top * top * (0.6f + 0.4f * fur));
    });
    paintRect(c, bat_atlas::kEar, [](float s, float t, float, float) {
        return lerpRgba(Rgba{0.3f, 0.2f, 0.2f, 1}, Rgba{0.08f, 0.06f, 0.06f, 1}, 0.5f * s + 0.5f * t);
    });
    paintRect(c, bat_atlas::kFace, [](float s, float t, float, float) {
        const float eye = std::hypot(s - 0.5f, t - 0.5f);
        return lerpRgba(Rgba{0.12f, 0.09f, 0.08f, 1}, Rgba{0.9f, 0.25f, 0.15f, 1},
                        smoothstep(0.12f, 0.05f, eye));
    });
    paintRect(c, bat_atlas::kMembrane, [](float s, float t, float w, float) {
        const BatWingPlan& plan = batWingPlan();
        const float n = assets::fractalNoise(s * 30.0f, t * 12.0f, 3, 9u);
        // Thin skin, paler where it stretches widest between the fingers, with fine creases.
        Rgba col =
            lerpRgba(Rgba{0.11f, 0.08f, 0.08f, 1}, Rgba{0.24f, 0.17f, 0.17f, 1}, 0.45f * n + 0.35f * t);
        // The finger bones: from the wrist on the leading edge out to each tip of the trailing edge,
        // lighter and firm, thickest at the wrist.
        float bone = 0;
        for (float tip : plan.fingerTips) {
            const float along = clamp01(t);
            const float cx = plan.wrist + (tip - plan.wrist) * along;
            const float dx = (s - cx) * w;
            const float halfWidth = 1.6f - 0.8f * along;
            bone = std::max(bone, smoothstep(halfWidth + 0.8f, halfWidth - 0.4f, std::abs(dx)));
        }
        // The arm along the leading edge and the last finger out to the tip.
        bone = std::max(bone, smoothstep(0.1f, 0.03f, t) * smoothstep(0.02f, 0.08f, s));
        return lerpRgba(col, Rgba{0.36f, 0.29f, 0.26f, 1}, bone * 0.85f);
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
