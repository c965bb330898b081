#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/binding.hpp"
#include "assets/models/ghost/ghost_parts.hpp"
#include "assets/models/texture_paint.hpp"

namespace assets::models {

namespace {

using assets::Rgba;
constexpr int kSuper = 2;

float ellipse(float dx, float dy, float rx, float ry) {
    return std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
}

const Rgba kPale{0.80f, 0.87f, 0.98f, 1};
const Rgba kHollow{0.02f, 0.03f, 0.07f, 1};

// The pale sheet at (s, t) of its picture, with its hollow eyes and mouth when `face`.
Rgba sheetColour(const GhostStyle& g, float s, float t, bool face) {
    const Vec2 rp = latheProfileAt(g.profile, t);
    const float a = 2.0f * kPi * s;
    const float n = assets::fractalNoise(s * 16.0f, t * 10.0f, 3, g.seed);
    const float folds = 0.5f + 0.5f * std::sin(5.0f * a + rp.y * 0.05f);
    Rgba col = lerpRgba(kPale, Rgba{0.55f, 0.64f, 0.82f, 1},
                        0.35f * folds * smooth01((150 - rp.y) / 100) + 0.2f * n);
    col = lerpRgba(col, Rgba{0.95f, 0.97f, 1.0f, 1}, smooth01((rp.y - 150) / 70) * 0.5f);
    // Thinning from the shoulders down and gone before the hem's points, so the widened copies
    // blend into one soft edge and not a stair of hem lines.
    const float hemFade = smoothstep(0.97f, 0.45f, t + 0.12f * (n - 0.5f));
    float alpha = 0.62f * hemFade;
    if (face) {
        // The face: angles from the front (-z, a quarter turn short of a full one).
        const float arc = (a - 1.5f * kPi) * rp.x;
        const float eyes = std::min(ellipse(arc - g.eyeAngle, rp.y - g.eyeY, g.eyeWidth, g.eyeHeight),
                                    ellipse(arc + g.eyeAngle, rp.y - g.eyeY, g.eyeWidth, g.eyeHeight));
        const float mouth = ellipse(arc, rp.y - g.mouthY, 4.5f, 6.5f);
        const float hollow = smoothstep(1.0f, 0.75f, std::min(eyes, mouth));
        col = lerpRgba(col, kHollow, hollow);
        alpha = alpha + (0.95f - alpha) * hollow;
    }
    col.a = std::clamp(alpha, 0.0f, 1.0f);
    return col;
}

}  // namespace

// Drawn unlit and six times over, each copy faint: a pale sheet whose own alpha is soft, strongest
// round the head, thinning to nothing at the ragged hem, with the hollow eyes and mouth dark and
// nearly opaque so they read through the glow.
assets::Canvas ghostTexture(const GhostStyle& g) {
    const int size = ghost_atlas::kSize * kSuper;
    assets::Canvas c(size, size, Rgba{0, 0, 0, 0});
    paintRect(c, ghost_atlas::kSheet,
              [&g](float s, float t, float, float) { return sheetColour(g, s, t, true); });
    paintRect(c, ghost_atlas::kInside,
              [&g](float s, float t, float, float) { return sheetColour(g, s, t, false); });
    paintRect(c, ghost_atlas::kSleeve, [&g](float s, float t, float, float) {
        const float n = assets::fractalNoise(s * 12.0f, t * 6.0f, 3, g.seed + 5);
        Rgba col = lerpRgba(kPale, Rgba{0.6f, 0.68f, 0.86f, 1}, 0.3f * n + 0.2f * t);
        // Faint where it leaves the sheet (no second outline inside the body) and at the cuff.
        col.a = 0.55f * smoothstep(0.0f, 0.3f, t) * smoothstep(1.0f, 0.55f, t);
        return col;
    });
    return assets::downsample(c, kSuper);
}

}  // namespace assets::models
