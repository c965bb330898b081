#include "assets/models/crow/crow_texture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/image/noise.hpp"
#include "assets/models/crow/crow_atlas.hpp"
#include "assets/models/texture_paint.hpp"

namespace assets::models {

namespace {

constexpr int kSuper = 2;  // painted at twice the size and shrunk, for clean edges
constexpr int kCanvas = crow_atlas::kSize * kSuper;

using assets::Rgba;

// The feathers' colours: blue-black with the blue-violet sheen crows show where light glances. The
// crow is lit by the moonlight and a grey ambient that leaves its shaded front at under half, so
// the black is painted light and blue enough, and the feathers' edges lighter still, for its shape
// and plumage to read in the shade against the night sky without the bird turning grey.
const Rgba kInk{0.155f, 0.16f, 0.205f, 1.0f};
const Rgba kDeep{0.085f, 0.088f, 0.115f, 1.0f};
const Rgba kSheen{0.34f, 0.44f, 0.80f, 1.0f};
const Rgba kViolet{0.42f, 0.32f, 0.70f, 1.0f};
// The worn, paler fringe of a feather where it overlaps the next.
const Rgba kFringe{0.29f, 0.31f, 0.43f, 1.0f};

// Fractal noise that repeats along s with period 1, so patterns wrap round the body seamlessly.
float periodicNoise(float s, float scale, float y, int octaves, std::uint32_t seed) {
    const float a = assets::fractalNoise(s * scale, y, octaves, seed);
    const float b = assets::fractalNoise((s - 1.0f) * scale, y, octaves, seed);
    return a + (b - a) * s;
}

// Overlapping soft feathers in staggered rows, like roof tiles, tiling across s with `columns` per
// row. Tips point towards t = 0 when `tipsUp`, else towards t = 1. Each feather is placed, sized
// and tinted a little differently; `gloss` scales the sheen.
Rgba featherScales(float s, float t, float w, float h, int columns, int rows, bool tipsUp, float gloss,
                   std::uint32_t seed) {
    const float cellW = 1.0f / static_cast<float>(columns), cellH = 1.0f / static_cast<float>(rows);
    const float ty = tipsUp ? t : 1.0f - t;
    // Broad patches where the plumage catches the light, shared by neighbouring feathers.
    const float patch = periodicNoise(s, 3.0f, ty * 3.0f, 3, seed + 5);
    const float n = periodicNoise(s, w * 0.08f, t * h * 0.08f, 2, seed + 7);
    Rgba out = lerpRgba(kDeep, kInk, 0.5f + 0.3f * n);
    float best = -1e9f;
    const int row = static_cast<int>(std::floor(ty / cellH));
    for (int r = row - 1; r <= row + 3; ++r) {
        const float offset = (r % 2 == 0) ? 0.0f : 0.5f;
        const int col = static_cast<int>(std::round(s / cellW - offset));
        for (int c = col - 1; c <= col + 1; ++c) {
            const auto cu = static_cast<std::uint32_t>((c % columns + columns) % columns);
            const auto ru = static_cast<std::uint32_t>(r + 1000);
            const float jx = hash01(cu, ru, seed) - 0.5f, jy = hash01(cu, ru, seed + 1) - 0.5f;
            const float size = 0.85f + 0.35f * hash01(cu, ru, seed + 2);
            const float cx = (static_cast<float>(c) + offset + 0.35f * jx) * cellW;
            float dx = s - cx;
            dx -= std::round(dx);  // tiles round the body
            const float halfW = cellW * 0.68f * size;
            const float len = cellH * 2.4f * size;
            const float dy = ty - (static_cast<float>(r) + 0.3f * jy) * cellH;  // 0 at the tip
            if (dy < 0 || dy > len) {
                continue;
            }
            const float across = dx / (halfW * std::sqrt(clamp01(dy / (cellH * 1.1f * size)) + 0.03f));
            if (std::abs(across) > 1.0f) {
                continue;
            }
            // Rows nearer the base lie on top; within a row, a random order.
            const float layer = static_cast<float>(r) + 0.5f * hash01(cu, ru, seed + 3);
            if (layer < best) {
                continue;
            }
            best = layer;
            const float edge = 1.0f - std::abs(across);
            const float tipNear = 1.0f - clamp01(dy / (cellH * 1.6f));
            const float barbs = 0.5f + 0.5f * std::sin((dy * h * 1.1f + std::abs(dx) * w * 1.6f));
            Rgba base = lerpRgba(kDeep, kInk, 0.45f + 0.35f * n + 0.2f * smoothstep(0.0f, 0.5f, edge));
            const Rgba sheenColour = lerpRgba(kSheen, kViolet, clamp01(patch * 1.6f - 0.3f + 0.3f * jx));
            const float sheen = gloss * smoothstep(0.35f, 0.75f, patch + 0.15f * jy) *
                                (0.35f + 0.65f * tipNear) * smoothstep(0.0f, 0.45f, edge) *
                                (0.75f + 0.25f * barbs);
            base = lerpRgba(base, sheenColour, sheen * 0.6f);
            // The lighter fringe round the feather's tip and sides.
            base = lerpRgba(base, kFringe, smoothstep(0.3f, 0.06f, edge) * (0.3f + 0.35f * tipNear));
            // A faint shadow where the tip lies on the feathers beneath.
            base = lerpRgba(base, kDeep, smoothstep(0.1f, 0.0f, edge) * 0.3f * tipNear);
            out = base;
        }
    }
    return out;
}

// A flight or tail feather along s: quill at s = 0, tip at s = 1, shaft at t = 0.5. `outer` and
// `inner` are the half widths of the two vanes (fractions of the rectangle's height).
Rgba flightFeather(float s, float t, float w, float h, float outer, float inner, float roundTip,
                   std::uint32_t seed) {
    const float across = t - 0.5f;  // negative: outer vane
    const float vaneStart = 0.07f;
    // Width profile: grows from the quill, holds, then rounds off at the tip.
    const float grow = smoothstep(vaneStart, 0.28f, s);
    const float tipT = clamp01((s - (1.0f - roundTip)) / roundTip);
    const float tip = std::sqrt(std::max(0.0f, 1.0f - tipT * tipT));
    const float half = (across < 0 ? outer : inner) * grow * tip * (1.0f - 0.12f * s);
    const float d = std::abs(across);
    const float px = 1.0f / h;  // one pixel across, in t
    // Frays: a few notches where barbs have parted.
    const float fray = assets::valueNoise(s * 38.0f, across < 0 ? 1.5f : 4.5f, seed);
    const float frayCut = fray > 0.86f ? (fray - 0.86f) * 2.2f * half : 0.0f;
    const float edge = (half - frayCut) - d;  // >0 inside the vane
    float alpha = smoothstep(-1.5f * px, 2.5f * px, edge);
    // The shaft runs the whole length, from the bare quill to the tip.
    const float shaftHalf = (0.022f * (1.0f - 0.8f * s) + 0.006f) * (s < 0.985f ? 1.0f : 0.0f);
    const float shaft = smoothstep(shaftHalf + 1.5f * px, shaftHalf, d);
    if (s < 0.004f) {
        alpha = 0;
    }
    alpha = std::max(alpha, shaft * (s > 0.004f ? 1.0f : 0.0f));
    const float rel = half > 0 ? clamp01(d / half) : 1.0f;
    const float barbs = 0.5f + 0.5f * std::sin((s * w * 0.55f) + d * h * (across < 0 ? 1.4f : -1.4f) * 0.9f);
    const float n = assets::fractalNoise(s * 24.0f, t * 6.0f, 3, seed + 3);
    Rgba c = lerpRgba(kInk, kDeep, 0.35f * rel + 0.3f * n);
    // Sheen strongest on the outer vane near the shaft, as on a folded wing in moonlight.
    const float sheen = (across < 0 ? 0.75f : 0.45f) * (1.0f - rel * 0.7f) * (0.6f + 0.4f * barbs) *
                        smoothstep(0.1f, 0.45f, s);
    c = lerpRgba(c, lerpRgba(kSheen, kViolet, n), sheen * 0.7f);
    // The vanes' edges lighter, so the spread feathers read one by one.
    c = lerpRgba(c, kFringe, smoothstep(0.7f, 0.97f, rel) * 0.55f);
    c = lerpRgba(c, Rgba{0.16f, 0.16f, 0.19f, 1}, shaft * 0.8f);
    c.a = alpha;
    return c;
}

}  // namespace

assets::Canvas crowTexture() {
    assets::Canvas c(kCanvas, kCanvas, Rgba{0, 0, 0, 0});
    paintRect(c, crow_atlas::kBody, [](float s, float t, float w, float h) {
        return featherScales(s, t, w, h, 14, 17, true, 0.9f, 11u);
    });
    paintRect(c, crow_atlas::kCoverts, [](float s, float t, float w, float h) {
        return featherScales(s, t, w, h, 9, 6, false, 1.25f, 23u);
    });
    paintRect(c, crow_atlas::kHead, [](float s, float t, float w, float h) {
        return featherScales(s, t, w, h, 26, 26, false, 0.75f, 37u);
    });
    paintRect(c, crow_atlas::kBeak, [](float s, float t, float, float) {
        // Round the ring the culmen sits at s = 0.3; the tip (t = 1) is a little worn and paler.
        float ridge = std::exp(-std::pow((s - 0.3f) / 0.07f, 2.0f));
        const float n = assets::fractalNoise(s * 9.0f, t * 9.0f, 2, 51u);
        Rgba base =
            lerpRgba(Rgba{0.045f, 0.045f, 0.05f, 1}, Rgba{0.11f, 0.11f, 0.12f, 1}, 0.4f * t + 0.3f * n);
        return lerpRgba(base, Rgba{0.34f, 0.34f, 0.38f, 1}, ridge * 0.55f * (0.4f + 0.6f * (1.0f - t)));
    });
    paintRect(c, crow_atlas::kMouth, [](float, float, float, float) { return Rgba{0.28f, 0.13f, 0.15f, 1}; });
    paintRect(c, crow_atlas::kEye, [](float s, float t, float, float) {
        // t runs out from the pupil at the pole.
        const float n = assets::fractalNoise(s * 40.0f, t * 8.0f, 2, 63u);
        Rgba col = Rgba{0.02f, 0.02f, 0.025f, 1};
        // A dark brown iris round the pupil: the eye reads black with a glint, as a crow's does.
        col = lerpRgba(col, Rgba{0.16f, 0.11f, 0.07f, 1},
                       smoothstep(0.15f, 0.18f, t) * smoothstep(0.34f, 0.27f, t) * (0.7f + 0.3f * n));
        // A moonlit catch-light, and the glassy sheen round the rim: the eye shows in the shade.
        const float dx = (s - 0.22f) * 3.0f, dy = (t - 0.13f) * 4.5f;
        col =
            lerpRgba(col, Rgba{0.97f, 0.98f, 1.0f, 1}, smoothstep(0.5f, 0.2f, std::sqrt(dx * dx + dy * dy)));
        col = lerpRgba(col, Rgba{0.42f, 0.45f, 0.56f, 1}, smoothstep(0.45f, 0.7f, t) * 0.6f);
        return col;
    });
    paintRect(c, crow_atlas::kScales, [](float s, float t, float, float) {
        // Scutes: bands across the leg, each with a lighter leading edge.
        const float band = std::fmod(t * 14.0f + 0.3f * std::sin(s * 6.2832f), 1.0f);
        const float n = assets::fractalNoise(s * 12.0f, t * 30.0f, 2, 71u);
        const float v = 0.07f + 0.05f * smoothstep(0.6f, 0.95f, band) + 0.03f * n;
        return Rgba{v, v, v * 1.08f, 1};
    });
    paintRect(c, crow_atlas::kClaw, [](float s, float t, float, float) {
        const float v = 0.04f + 0.05f * std::exp(-std::pow((s - 0.3f) / 0.1f, 2.0f)) * (1 - t);
        return Rgba{v, v, v, 1};
    });
    paintRect(c, crow_atlas::kFlightFeather, [](float s, float t, float w, float h) {
        return flightFeather(s, t, w, h, 0.2f, 0.36f, 0.3f, 81u);
    });
    paintRect(c, crow_atlas::kTailFeather, [](float s, float t, float w, float h) {
        return flightFeather(s, t, w, h, 0.33f, 0.4f, 0.16f, 93u);
    });
    paintRect(c, crow_atlas::kContour, [](float s, float t, float w, float h) {
        return featherScales(s, t, w, h, 8, 4, false, 0.8f, 99u);
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
