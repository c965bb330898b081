/*
 * Builds a pumpkin in layers from back to front: light on the ground, shaded ribs, stem, carved
 * face and last a halo over the face. Each layer covers part of the one before, so the order of
 * the blocks is part of the picture. Sizes are fractions of r, which lets the same code serve a
 * small figure in a village still and a large one for the window icon. A glow of 0 skips both
 * light layers and leaves the pixels round the body untouched.
 */
#include "assets/pictures/pumpkin.hpp"

#include <algorithm>

#include "assets/image/glow.hpp"
#include "assets/image/gradient.hpp"
#include "assets/image/shapes.hpp"

namespace assets {

void paintPumpkin(Canvas& canvas, Vec2 centre, float r, float glow) {
    const float ry = r * 0.78f;
    // Edge softness grows with the body but never drops below one pixel, a floor that applies up
    // to r = 40. The window icon has r = 384 * 0.44, about 169, which gives about 4.2 pixels, or
    // half a pixel once shrunk eight times.
    const float soft = std::max(1.0f, r * 0.025f);
    if (glow > 0.0f) {
        // Warm light spilling on the ground in front.
        addGlow(canvas, {centre.x, centre.y + ry * 0.9f}, r * 2.6f, r * 0.7f, fromHex(0xff8a2a),
                0.45f * glow);
    }

    // Ribs from the back to the front, so the middle one overlaps its neighbours.
    struct Rib {
        float offset;
        float width;
        float height;
        float shade;
    };
    // The outer ribs reach 0.52 + 0.46 = 0.98 of r, so the body stays just inside its stated half
    // width. Lower and darker ribs at the sides make it look round.
    const Rib ribs[] = {{-0.52f, 0.46f, 0.90f, 0.72f},
                        {0.52f, 0.46f, 0.90f, 0.72f},
                        {-0.27f, 0.5f, 0.97f, 0.86f},
                        {0.27f, 0.5f, 0.97f, 0.86f},
                        {0.0f, 0.46f, 1.0f, 1.0f}};
    for (const Rib& rib : ribs) {
        const Vec2 c{centre.x + rib.offset * r, centre.y};
        const float rx = rib.width * r;
        const float rh = rib.height * ry;
        const Paint paint = radialGradient({c.x - rx * 0.25f, c.y - rh * 0.35f}, rx * 1.25f, rh * 1.3f,
                                           {{0.0f, scaled(fromHex(0xff9b30), rib.shade)},
                                            {0.55f, scaled(fromHex(0xe0640f), rib.shade)},
                                            {0.95f, scaled(fromHex(0x7a2804), rib.shade)},
                                            {1.2f, scaled(fromHex(0x3a1202), rib.shade)}});
        fillShape(
            canvas, {c.x - rx, c.y - rh, c.x + rx, c.y + rh},
            [&](Vec2 p) { return signedDistanceEllipse(p, c, rx, rh); }, paint, soft);
    }

    // Stem: a thick curled stroke leaning right.
    const Polyline stem = cubicBezier(
        {centre.x - r * 0.02f, centre.y - ry * 0.82f}, {centre.x + r * 0.0f, centre.y - ry * 1.12f},
        {centre.x + r * 0.1f, centre.y - ry * 1.3f}, {centre.x + r * 0.3f, centre.y - ry * 1.32f}, 16);
    strokePolyline(canvas, stem, r * 0.17f, fromHex(0x3b3416), soft);
    strokePolyline(canvas, stem, r * 0.07f, fromHex(0x6b6128), soft);

    // The carved face: a darker rim of cut flesh, then the bright candle-lit inside.
    const auto at = [&](float x, float y) { return Vec2{centre.x + x * r, centre.y + y * ry}; };
    // Face points are in units of the body's half width and half height with y pointing down, so
    // -0.5 is the tip of an eye.
    const Polyline leftEye = {at(-0.55f, -0.05f), at(-0.3f, -0.5f), at(-0.1f, -0.05f)};
    const Polyline rightEye = {at(0.1f, -0.05f), at(0.3f, -0.5f), at(0.55f, -0.05f)};
    const Polyline nose = {at(-0.1f, 0.18f), at(0.0f, 0.0f), at(0.1f, 0.18f)};
    const Polyline mouth = {at(-0.68f, 0.22f), at(-0.45f, 0.36f), at(-0.36f, 0.28f), at(-0.25f, 0.4f),
                            at(-0.12f, 0.32f), at(0.0f, 0.44f),   at(0.12f, 0.32f),  at(0.25f, 0.4f),
                            at(0.36f, 0.28f),  at(0.45f, 0.36f),  at(0.68f, 0.22f),  at(0.5f, 0.6f),
                            at(0.3f, 0.66f),   at(0.2f, 0.55f),   at(0.08f, 0.68f),  at(-0.08f, 0.68f),
                            at(-0.2f, 0.55f),  at(-0.3f, 0.66f),  at(-0.5f, 0.6f)};
    const Paint candle =
        radialGradient(at(0.0f, 0.2f), r * 0.9f, ry * 0.8f,
                       {{0.0f, fromHex(0xfff6c0)}, {0.6f, fromHex(0xffd25a)}, {1.0f, fromHex(0xff9a1e)}});
    // Subtracting r * 0.05 from the distance grows the outline into a rim. The bounds are padded
    // by r * 0.08 to hold that rim and its soft edge; a wider rim needs wider padding.
    for (const Polyline* part : {&leftEye, &rightEye, &nose, &mouth}) {
        fillShape(
            canvas, boundsOf(*part, r * 0.08f),
            [&](Vec2 p) { return signedDistancePolygon(p, *part) - r * 0.05f; }, fromHex(0x9c3a06), soft);
        fillPolygon(canvas, *part, candle, soft);
    }
    if (glow > 0.0f) {
        addGlow(canvas, at(0.0f, 0.2f), r * 1.9f, fromHex(0xffa040), 0.35f * glow);
        addGlow(canvas, at(0.0f, 0.2f), r * 0.8f, fromHex(0xffd070), 0.25f * glow);
    }
}

}  // namespace assets
