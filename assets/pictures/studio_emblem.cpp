/*
 * Paints the emblem six times too large in each direction, layer by layer from the blue tile to
 * the letter, and shrinks it once at the end for smooth edges. Measures on the medallion are
 * fractions of its radius r, which comes from the width alone. Later shapes cover earlier ones, so
 * the rings hide the rim of the sky disc and the letter lies over the stars.
 */
#include "assets/pictures/studio_emblem.hpp"

#include "assets/image/glow.hpp"
#include "assets/image/gradient.hpp"
#include "assets/image/noise.hpp"
#include "assets/image/shapes.hpp"

namespace assets {

Canvas paintStudioEmblem() {
    constexpr int kScale = 6;
    const float w = static_cast<float>(kStudioEmblemWidth * kScale);
    const float h = static_cast<float>(kStudioEmblemHeight * kScale);
    Canvas c(kStudioEmblemWidth * kScale, kStudioEmblemHeight * kScale, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    fillAll(c,
            linearGradient({0.0f, 0.0f}, {0.0f, h}, {{0.0f, fromHex(0x0b1530)}, {1.0f, fromHex(0x04070f)}}));

    const Vec2 centre{w * 0.5f, h * 0.5f};
    const float r = w * 0.45f;
    const Rgba gold = fromHex(0xe2b45a);
    const Rgba deepGold = fromHex(0x8a5a1c);
    // The medallion: night sky with a few stars, ringed in gold.
    fillCircle(c, centre, r, fromHex(0x10204a));
    fillShape(
        c, {centre.x - r, centre.y - r, centre.x + r, centre.y + r},
        [&](Vec2 p) { return signedDistanceCircle(p, centre, r * 0.9f); },
        radialGradient({centre.x, centre.y - r * 0.3f}, r, r,
                       {{0.0f, fromHex(0x1d3370)}, {1.0f, fromHex(0x091230)}}));
    // The fixed seed gives the same stars on each run. Of the 14 tries, those beyond 0.8 r are
    // dropped, such as a corner at (-0.7, -0.7), 0.99 r out. A dropped try draws no size, so
    // changing the limit also moves the stars that follow.
    Random random(437);
    for (int i = 0; i < 14; ++i) {
        const Vec2 p{centre.x + random.uniform(-0.7f, 0.7f) * r, centre.y + random.uniform(-0.7f, 0.1f) * r};
        if (length(p - centre) < r * 0.8f) {
            fillCircle(c, p, kScale * random.uniform(0.35f, 0.7f), fromHex(0xdfe8ff), kScale * 0.5f);
        }
    }
    // The distance is negative within half a width either side of the radius. For 0.95 r and width
    // 0.1 r that is the band from 0.9 r to r, which just fits the bounds.
    const auto ring = [&](float radius, float width, const Rgba& colour) {
        fillShape(
            c, {centre.x - r, centre.y - r, centre.x + r, centre.y + r},
            [&](Vec2 p) { return std::abs(length(p - centre) - radius) - width * 0.5f; }, colour);
    };
    // The gold band covers only the middle of the dark one, 0.925 r to 0.975 r, leaving a dark
    // line on both sides.
    ring(r * 0.95f, r * 0.1f, deepGold);
    ring(r * 0.95f, r * 0.05f, gold);
    ring(r * 0.86f, r * 0.02f, deepGold);

    // Crescent moon: a disc with a shifted disc cut out of it.
    const Vec2 moon{centre.x + r * 0.3f, centre.y - r * 0.38f};
    const float mr = r * 0.2f;
    addGlow(c, moon, mr * 3.0f, fromHex(0xa8c0ff), 0.3f);
    fillShape(
        c, {moon.x - mr, moon.y - mr, moon.x + mr, moon.y + mr},
        [&](Vec2 p) {
            // The larger of the two distances is negative only inside the moon and outside the
            // cutting disc. That disc sits up and to the right, so the crescent is thickest at the
            // lower left.
            return std::max(signedDistanceCircle(p, moon, mr),
                            -signedDistanceCircle(p, {moon.x + mr * 0.45f, moon.y - mr * 0.2f}, mr * 0.82f));
        },
        fromHex(0xfbf1d2));

    // The "V": two bevelled strokes meeting at a point, lit from the upper left.
    const Polyline left = {{centre.x - r * 0.52f, centre.y - r * 0.32f},
                           {centre.x - r * 0.3f, centre.y - r * 0.32f},
                           {centre.x + r * 0.02f, centre.y + r * 0.42f},
                           {centre.x, centre.y + r * 0.62f}};
    const Polyline right = {{centre.x + r * 0.52f, centre.y - r * 0.32f},
                            {centre.x + r * 0.3f, centre.y - r * 0.32f},
                            {centre.x - r * 0.02f, centre.y + r * 0.42f},
                            {centre.x, centre.y + r * 0.62f}};
    fillPolygon(c, left,
                linearGradient({centre.x - r * 0.5f, centre.y - r * 0.3f}, {centre.x, centre.y + r * 0.6f},
                               {{0.0f, fromHex(0xfbe2a0)}, {1.0f, gold}}));
    // The strokes cross the centre line by 0.02 r near the tip, so no gap shows between them; this
    // one, painted second, wins the overlap.
    fillPolygon(c, right,
                linearGradient({centre.x + r * 0.5f, centre.y - r * 0.3f}, {centre.x, centre.y + r * 0.6f},
                               {{0.0f, gold}, {1.0f, deepGold}}));
    Canvas out = downsample(c, kScale);
    return out;
}

}  // namespace assets
