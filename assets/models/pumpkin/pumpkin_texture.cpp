#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/pumpkin/pumpkin_parts.hpp"
#include "assets/models/texture_paint.hpp"

namespace assets::models {

namespace {

using assets::Rgba;
constexpr int kSuper = 2;

// How far inside a triangle with its apex up (centre cx, cy; width w, height h) a point lies, in
// authored units (negative outside).
float insideTriangle(float x, float y, float cx, float cy, float w, float h) {
    const float fromBase = y - (cy - h * 0.5f);
    const float halfWidth = 0.5f * w * (1.0f - fromBase / h);
    return std::min({fromBase, h - fromBase, halfWidth - std::abs(x - cx)});
}

// The carved face, in units across the front of the head (x, to the viewer's right) and height:
// positive inside a cut, negative outside.
float carved(float x, float y) {
    float in = std::max(insideTriangle(x, y, -16, 173, 19, 16), insideTriangle(x, y, 16, 173, 19, 16));
    in = std::max(in, insideTriangle(x, y, 0, 161.5f, 10, 8));
    // A wide grin between two curves, with two teeth hanging from the top and one standing below.
    if (std::abs(x) < 31) {
        const float top = 155.0f - 0.005f * x * x, bottom = 140.0f + 0.013f * x * x;
        float grin = std::min({y - bottom, top - y, 31 - std::abs(x)});
        for (float tx : {-11.0f, 11.0f}) {
            if (std::abs(x - tx) < 3.5f && y > top - 6.0f) {
                grin = std::min(grin, std::max(std::abs(x - tx) - 3.5f, top - 6.0f - y));
            }
        }
        if (std::abs(x) < 4.0f && y < bottom + 5.5f) {
            grin = std::min(grin, std::max(std::abs(x) - 4.0f, y - bottom - 5.5f));
        }
        in = std::max(in, grin);
    }
    return in;
}

Rgba skin(float s, float t) {
    const Vec2 rp = latheProfileAt(pumpkinHeadProfile(), t);
    const float a = 2.0f * kPi * s;
    const float groove = 1.0f - std::sqrt(std::abs(std::cos(0.5f * kPumpkinRibs * a)));
    const float n = assets::fractalNoise(s * 40.0f, t * 12.0f, 4, 7u);
    const float streak = assets::fractalNoise(s * 120.0f, t * 3.0f, 2, 11u);
    // Drawn unlit: the moonlight is painted in, cool on the crown, falling off to the underside.
    const float lightness = std::clamp((rp.y - 135.0f) / 60.0f, 0.0f, 1.0f);
    Rgba col =
        lerpRgba(Rgba{0.22f, 0.08f, 0.02f, 1}, Rgba{0.62f, 0.29f, 0.06f, 1}, 0.25f + 0.75f * lightness);
    col = lerpRgba(col, Rgba{0.16f, 0.06f, 0.02f, 1}, 0.7f * groove + 0.15f * streak);
    col =
        lerpRgba(col, Rgba{0.55f, 0.5f, 0.52f, 1}, 0.25f * smoothstep(0.6f, 1.0f, lightness) * (1 - groove));
    col = lerpRgba(col, Rgba{0.3f, 0.14f, 0.03f, 1}, 0.25f * n);
    // The face, on the front (-z is a quarter turn short of a whole one round from +x).
    const float x = (a - 1.5f * kPi) * rp.x, y = rp.y;
    if (std::abs(x) > 60) {
        return col;
    }
    const float in = carved(x, y);
    // Candlelight on the skin round the cuts, the cut wall dark, the inside burning.
    col = lerpRgba(col, Rgba{0.95f, 0.45f, 0.06f, 1}, 0.55f * std::exp(std::min(in, 0.0f) / 5.0f));
    col =
        lerpRgba(col, Rgba{0.35f, 0.1f, 0.01f, 1}, smoothstep(-1.6f, -0.3f, in) * smoothstep(1.4f, 0.4f, in));
    const Rgba flame =
        lerpRgba(Rgba{1.0f, 0.62f, 0.12f, 1}, Rgba{1.0f, 0.93f, 0.62f, 1}, smoothstep(1.0f, 5.0f, in));
    return lerpRgba(col, flame, smoothstep(0.4f, 1.2f, in));
}

Rgba leafPixel(float s, float t, bool shaded) {
    // A lobed leaf along s with its midrib at t = 0.5; clear outside its outline.
    const float halfWidth = 0.48f * std::pow(std::sin(kPi * std::clamp(s * 1.05f, 0.0f, 1.0f)), 0.7f) *
                            (0.85f + 0.15f * std::cos(s * 5.0f * kPi));
    const float off = std::abs(t - 0.5f);
    const float n = assets::fractalNoise(s * 14.0f, t * 6.0f, 3, 21u);
    const float vein =
        smoothstep(0.02f, 0.0f, off) +
        smoothstep(0.025f, 0.0f, std::abs(std::fmod(s * 6 + off * 3, 1.0f) - 0.5f) - 0.47f) * 0.5f;
    Rgba col = lerpRgba(Rgba{0.06f, 0.12f, 0.045f, 1}, Rgba{0.13f, 0.2f, 0.085f, 1},
                        0.6f * n + 0.3f * (1 - off * 2));
    col = lerpRgba(col, Rgba{0.2f, 0.24f, 0.14f, 1}, 0.5f * std::min(vein, 1.0f));
    if (shaded) {
        col = scaled(col, 0.55f);
    }
    col.a = smoothstep(halfWidth + 0.01f, halfWidth - 0.01f, off) * smoothstep(0.0f, 0.02f, s);
    return col;
}

}  // namespace

assets::Canvas pumpkinTexture() {
    const int size = pumpkin_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 0});
    paintRect(c, pumpkin_atlas::kSkin, [](float s, float t, float, float) { return skin(s, t); });
    paintRect(c, pumpkin_atlas::kStem, [](float s, float t, float, float) {
        const float n = assets::fractalNoise(s * 30.0f, t * 4.0f, 3, 31u);
        return lerpRgba(Rgba{0.12f, 0.1f, 0.05f, 1}, Rgba{0.3f, 0.27f, 0.15f, 1}, n);
    });
    paintRect(c, pumpkin_atlas::kVine, [](float s, float t, float, float) {
        const float n = assets::fractalNoise(s * 8.0f, t * 40.0f, 3, 41u);
        const float top = 0.5f + 0.5f * std::sin(2.0f * kPi * s);
        return lerpRgba(Rgba{0.045f, 0.06f, 0.025f, 1}, Rgba{0.15f, 0.19f, 0.09f, 1}, 0.5f * n + 0.4f * top);
    });
    paintRect(c, pumpkin_atlas::kLeaf, [](float s, float t, float, float) { return leafPixel(s, t, false); });
    paintRect(c, pumpkin_atlas::kLeafDark,
              [](float s, float t, float, float) { return leafPixel(s, t, true); });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
