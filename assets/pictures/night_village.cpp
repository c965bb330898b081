/*
 * Paints a moonlit village back to front on one canvas: sky, far hills, firs and field, road, hut,
 * graves, tree, bush, fog and pumpkin, then a vignette over everything. The order of the calls is
 * the depth order, as later shapes cover earlier ones. Layout values are fractions that Frame
 * turns into pixels, while the hut, its firs and the road's far end are measured in hut heights.
 * Parts draw their noise and randomness from fixed offsets of one layout seed, so a layout repeats
 * exactly. paintVillageStill wraps this in a larger canvas, shrinks it and makes it opaque.
 */
#include "assets/pictures/night_village.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/image/glow.hpp"
#include "assets/image/gradient.hpp"
#include "assets/image/noise.hpp"
#include "assets/image/shapes.hpp"
#include "assets/pictures/pumpkin.hpp"

namespace assets {
namespace {

// Turns fractions of the picture into pixels, x by the width and y by the height. Sizes that must
// keep their shape on a wide canvas are multiplied by h alone.
struct Frame {
    float w;
    float h;
    Vec2 at(float x, float y) const { return {x * w, y * h}; }
};

// A ridge line across the picture: `base` minus noise of height `amplitude` (fractions of h).
Polyline ridge(const Frame& f, float base, float amplitude, float frequency, std::uint32_t seed,
               float bottom) {
    // The outline opens with 97 ridge points from left to right and ends with two bottom corners.
    // The fir loop in paintNightVillage indexes the ridge points directly, so they have to stay
    // first and in order.
    Polyline outline;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const float x = static_cast<float>(i) / steps;
        const float n = fractalNoise(x * frequency, 0.5f, 4, seed);
        outline.push_back(f.at(x, base - amplitude * n));
    }
    outline.push_back({f.w + 2.0f, bottom * f.h});
    outline.push_back({-2.0f, bottom * f.h});
    return outline;
}

// Each tier holds a foot offset, an apex and a half width, as fractions of the height. With the
// added 0.12, a fir 100 pixels tall has tiers from 12 to 55, 42 to 80 and 67 to 100 above its
// base. Each tier overlaps the one below, and the lowest hides the top of the trunk, which reaches
// 30.
void paintFir(Canvas& canvas, Vec2 base, float height, const Rgba& colour) {
    const float tiers[3][3] = {{0.0f, 0.55f, 0.36f}, {0.3f, 0.8f, 0.28f}, {0.55f, 1.0f, 0.2f}};
    strokePolyline(canvas, {base, {base.x, base.y - height * 0.3f}}, height * 0.06f, colour);
    for (const auto& t : tiers) {
        const float y0 = base.y - height * (t[0] + 0.12f);
        const float y1 = base.y - height * t[1];
        const float half = height * t[2];
        fillPolygon(canvas, {{base.x - half, y0}, {base.x, y1}, {base.x + half, y0}}, colour);
    }
}

// Draws one limb and then recurses from its tip. Angles are in degrees with y pointing down, so
// -90 is straight up. The generator is shared by reference and children are finished one after
// another, so an extra draw anywhere changes every later twig.
void paintBranch(Canvas& canvas, Random& random, Vec2 from, float angle, float length, float width, int depth,
                 const Rgba& colour) {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    const Vec2 bend{from.x + std::cos(radians + 0.2f) * length * 0.5f,
                    from.y + std::sin(radians + 0.2f) * length * 0.5f};
    const Vec2 to{from.x + std::cos(radians) * length, from.y + std::sin(radians) * length};
    const Polyline limb = quadBezier(from, bend, to, 8);
    fillShape(
        canvas, boundsOf(limb, width),
        [&](Vec2 p) {
            // Tapers from `width` at the root to 60 percent at the tip.
            float best = 1e9f;
            // The distance is taken to the nearest segment less that segment's own half width, so
            // it is negative inside the limb and the thickness falls step by step along it.
            for (std::size_t i = 0; i + 1 < limb.size(); ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(limb.size() - 1);
                best = std::min(
                    best, distanceToSegment(p, limb[i], limb[i + 1]) - width * 0.5f * (1.0f - 0.4f * t));
            }
            return best;
        },
        colour);
    // The limb is already drawn here, so depth 0 still gives a twig. The width test ends the
    // recursion early on small canvases, where further twigs would be thinner than 0.6 pixels.
    if (depth <= 0 || width < 0.6f) {
        return;
    }
    const int children = 2 + (random.uniform() < 0.35f ? 1 : 0);
    for (int i = 0; i < children; ++i) {
        // Even children turn one way and odd ones the other; a third child shares the side of the
        // first. With the bend of up to 8 degrees the turn stays between 10 and 50 degrees, so no
        // child crosses to the opposite side.
        const float spread = random.uniform(18.0f, 42.0f) * (i % 2 == 0 ? -1.0f : 1.0f);
        // Drawn one by one: the order of a call's arguments is the compiler's to choose.
        const float bend = random.uniform(-8.0f, 8.0f);
        const float shrink = random.uniform(0.6f, 0.78f);
        // A child starts at 0.62 of the width, close to the 0.6 its parent tapers towards, so the
        // joint shows little step.
        paintBranch(canvas, random, to, angle + spread + bend, length * shrink, width * 0.62f, depth - 1,
                    colour);
    }
}

// Blends a horizontal bell-shaped band of haze, broken up by noise. `centreY` and `thickness` are
// fractions of the height, and `thickness` must not be zero because it divides.
void paintFog(Canvas& canvas, const Frame& f, float centreY, float thickness, float strength,
              std::uint32_t seed, const Rgba& colour) {
    if (strength <= 0.0f) {
        return;
    }
    // At 2.5 thicknesses from the centre the bell is down to exp(-6.25), about 0.002, so the rows
    // beyond can be skipped unseen. A band wholly off the canvas leaves y0 above y1 and the loop
    // does nothing.
    const int y0 = std::max(0, static_cast<int>((centreY - thickness * 2.5f) * f.h));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>((centreY + thickness * 2.5f) * f.h));
    for (int y = y0; y <= y1; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / f.h;
        const float band = std::exp(-std::pow((v - centreY) / thickness, 2.0f));
        for (int x = 0; x < canvas.width(); ++x) {
            // x is divided by the height too, so wisps keep their proportions on a wide canvas.
            // The higher frequency in v stretches them sideways.
            const float u = (static_cast<float>(x) + 0.5f) / f.h;
            const float n = fractalNoise(u * 2.5f, v * 11.0f, 4, seed);
            // Noise below about 0.22 leaves a clear gap and noise above about 0.84 gives full
            // density.
            const float density = band * std::clamp(n * 1.6f - 0.35f, 0.0f, 1.0f) * strength;
            canvas.blend(x, y, colour, density);
        }
    }
}

// Builds the hut in its own coordinates: the origin is at its base, y points up and 1 is the hut's
// height. Parts go down in covering order, so the roof comes after the walls and chimney whose
// ends it hides.
void paintHut(Canvas& canvas, const Frame& f, const VillageLayout& layout, Vec2 moon) {
    const float u = layout.hutHeight * f.h;
    const Vec2 base = f.at(layout.hutX, layout.hutBase);
    const auto at = [&](float x, float y) { return Vec2{base.x + x * u, base.y - y * u}; };
    const float edge = std::max(1.0f, u * 0.012f);
    // This one test picks the side of the walls and roof that gets the pale rim, and sends the
    // smoke the other way.
    const bool moonOnRight = moon.x > base.x;
    const Rgba rim = fromHex(0x58678f);

    // Walls of dark timber, a little askew.
    const Polyline walls = {at(-0.42f, -0.02f), at(0.4f, -0.02f), at(0.38f, 0.47f), at(-0.41f, 0.45f)};
    fillPolygon(canvas, walls,
                linearGradient(at(0.0f, 0.45f), at(0.0f, 0.0f),
                               {{0.0f, fromHex(0x1a1520)}, {1.0f, fromHex(0x0e0b12)}}));
    for (int i = 1; i < 5; ++i) {
        const float y = 0.45f * static_cast<float>(i) / 5.0f;
        strokePolyline(canvas, {at(-0.41f, y), at(0.39f, y + 0.01f)}, edge, fromHex(0x07060a));
    }
    strokePolyline(canvas,
                   moonOnRight ? Polyline{at(0.4f, -0.02f), at(0.38f, 0.47f)}
                               : Polyline{at(-0.42f, -0.02f), at(-0.41f, 0.45f)},
                   edge * 1.5f, rim);

    // The lit window with its cross, and a door left ajar.
    const Box window{at(-0.3f, 0.36f).x, at(-0.3f, 0.36f).y, at(-0.08f, 0.16f).x, at(-0.08f, 0.16f).y};
    // The glow goes on before the pane, so the pane covers its bright middle and only the halo is
    // left on the wall.
    addGlow(canvas, {(window.x0 + window.x1) / 2, (window.y0 + window.y1) / 2}, u * 0.42f, fromHex(0xff9a3a),
            0.3f);
    fillShape(
        canvas, window, [&](Vec2 p) { return signedDistanceRoundedBox(p, window, edge); },
        radialGradient({(window.x0 + window.x1) / 2, (window.y0 + window.y1) / 2},
                       (window.x1 - window.x0) * 0.7f, (window.y1 - window.y0) * 0.7f,
                       {{0.0f, fromHex(0xffe6a0)}, {0.7f, fromHex(0xffb04a)}, {1.0f, fromHex(0xe0741c)}}));
    const float midX = (window.x0 + window.x1) / 2;
    const float midY = (window.y0 + window.y1) / 2;
    strokePolyline(canvas, {{midX, window.y0}, {midX, window.y1}}, edge * 2.2f, fromHex(0x1a0f0a));
    strokePolyline(canvas, {{window.x0, midY}, {window.x1, midY}}, edge * 2.2f, fromHex(0x1a0f0a));
    // The first corner is repeated to close the frame, which is drawn after the cross so that it
    // covers the ends of the bars.
    strokePolyline(canvas,
                   {{window.x0, window.y0},
                    {window.x1, window.y0},
                    {window.x1, window.y1},
                    {window.x0, window.y1},
                    {window.x0, window.y0}},
                   edge * 2.0f, fromHex(0x120c0c));
    const Polyline door = {at(0.08f, -0.02f), at(0.26f, -0.02f), at(0.26f, 0.3f), at(0.08f, 0.3f)};
    fillPolygon(canvas, door, fromHex(0x08060a));
    strokePolyline(canvas, {at(0.245f, 0.0f), at(0.245f, 0.28f)}, edge * 1.6f, fromHex(0xffa24a));
    addGlow(canvas, at(0.245f, 0.05f), u * 0.12f, u * 0.08f, fromHex(0xff8a30), 0.5f);

    // Chimney behind the roof, on the right slope, leaning.
    const Polyline chimney = {at(0.16f, 0.62f), at(0.29f, 0.6f), at(0.31f, 0.95f), at(0.19f, 0.97f)};
    // The foot at 0.6 is meant to be covered: above x = 0.29 the roof's edge lies at about 0.66,
    // so the chimney seems to rise from behind the slope.
    fillPolygon(canvas, chimney, fromHex(0x15131b));
    fillPolygon(canvas, {at(0.17f, 0.95f), at(0.33f, 0.93f), at(0.335f, 0.99f), at(0.175f, 1.01f)},
                fromHex(0x1b1922));
    strokePolyline(canvas, {at(0.29f, 0.6f), at(0.31f, 0.95f)}, edge * 1.2f, scaled(rim, 0.8f));

    // A steep crooked roof with a bent tip.
    const Polyline roof = {at(-0.56f, 0.41f), at(-0.3f, 0.62f), at(-0.06f, 0.9f),
                           at(0.06f, 1.02f),  at(0.16f, 1.05f), at(0.11f, 0.97f),
                           at(0.2f, 0.78f),   at(0.35f, 0.58f), at(0.54f, 0.44f)};
    // The eaves run from -0.56 to 0.54, wider than the walls, and at 0.41 to 0.44 they hang below
    // the wall tops and hide them.
    fillPolygon(canvas, roof,
                linearGradient(at(0.0f, 1.0f), at(0.0f, 0.42f),
                               {{0.0f, fromHex(0x130f18)}, {1.0f, fromHex(0x1c1720)}}));
    for (int i = 1; i < 5; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        strokePolyline(
            canvas,
            {lerp(at(-0.56f, 0.41f), at(0.02f, 0.96f), t), lerp(at(0.54f, 0.44f), at(0.12f, 0.97f), t)},
            edge * 0.8f, fromHex(0x0a080d));
    }
    strokePolyline(canvas,
                   moonOnRight
                       ? Polyline{at(0.16f, 1.05f), at(0.11f, 0.97f), at(0.2f, 0.78f), at(0.35f, 0.58f),
                                  at(0.54f, 0.44f)}
                       : Polyline{at(-0.56f, 0.41f), at(-0.3f, 0.62f), at(-0.06f, 0.9f), at(0.06f, 1.02f)},
                   edge * 1.6f, rim);

    // Smoke curling up from the chimney and drifting away from the moon.
    Random random(layout.seed + 3u);
    // The puffs start at the chimney's mouth. Drift grows with t squared, so the smoke first rises
    // almost straight and then bends away, while each puff is wider and fainter than the one
    // before.
    const Vec2 top = at(0.25f, 1.0f);
    for (int i = 0; i < 22; ++i) {
        const float t = static_cast<float>(i) / 22.0f;
        const float drift = (moonOnRight ? -1.0f : 1.0f) * t * t * 0.5f * u;
        const Vec2 p{top.x + drift + std::sin(t * 9.0f) * 0.04f * u + random.uniform(-0.02f, 0.02f) * u,
                     top.y - t * 0.75f * u};
        const float radius = u * (0.035f + 0.11f * t);
        const Rgba colour = mix(fromHex(0x8a90a8), fromHex(0x465070), t);
        fillCircle(canvas, p, radius, withAlpha(colour, 0.28f * (1.0f - t)), radius * 0.9f);
    }
}

// Lays the road from below the bottom edge to the hut's door. The start at 1.04 keeps its blunt
// end out of the picture, and the 0.17 hut heights at the far end is the middle of the door, which
// spans 0.08 to 0.26.
void paintRoad(Canvas& canvas, const Frame& f, const VillageLayout& layout, std::uint32_t seed) {
    const float u = layout.hutHeight * f.h;
    const Vec2 start = f.at(layout.roadBottomX, 1.04f);
    const Vec2 end{layout.hutX * f.w + 0.17f * u, layout.hutBase * f.h - 0.01f * f.h};
    const Polyline centre = cubicBezier(start, {start.x + 0.18f * f.w, start.y - 0.14f * f.h},
                                        {end.x - 0.05f * f.w, end.y + 0.12f * f.h}, end, 48);
    // Narrowing with distance; ruts of cart wheels run along it.
    std::vector<float> widths(centre.size());
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(centre.size() - 1);
        // The squared falloff imitates perspective: halfway along, a quarter of the bottom width
        // is left, and at the door only the constant 0.1 hut heights remains.
        widths[i] = layout.roadBottomWidth * f.w * (1.0f - t) * (1.0f - t) + 0.1f * u;
    }
    const Paint dust = [&](Vec2 p) {
        const float v = p.y / f.h;
        // Dust brightens from the hut's base towards the bottom edge. `hutBase` has to be below 1,
        // or the division has no valid range.
        const float near = std::clamp((v - layout.hutBase) / (1.0f - layout.hutBase), 0.0f, 1.0f);
        const float n = fractalNoise(p.x / f.h * 14.0f, v * 30.0f, 3, seed);
        const Rgba c = mix(fromHex(0x1f263a), fromHex(0x363e55), near);
        return scaled(c, 0.8f + 0.35f * n);
    };
    strokeTapered(canvas, centre, widths, dust, std::max(1.0f, f.h * 0.006f));
    for (float side : {-0.26f, 0.26f}) {
        Polyline rut;
        std::vector<float> rutWidths;
        // Only where the road has narrowed: near the viewer the offset curves would loop at the bend.
        for (std::size_t i = centre.size() * 3 / 10; i + 4 < centre.size(); ++i) {
            const Vec2 a = centre[i];
            const Vec2 b = centre[i + 1];
            Vec2 n{-(b.y - a.y), b.x - a.x};
            // The normal is scaled to length 1 so that `side` is a plain fraction of the road's
            // width; 0.26 puts a rut about halfway between middle and edge. The floor of 1e-4
            // avoids dividing by zero when two points coincide.
            n = n * (1.0f / std::max(length(n), 1e-4f));
            rut.push_back(a + n * (widths[i] * side));
            rutWidths.push_back(widths[i] * 0.07f);
        }
        strokeTapered(
            canvas, rut, rutWidths, [](Vec2) { return fromHex(0x121726, 0.55f); },
            std::max(1.0f, f.h * 0.008f));
    }
}

void paintGrave(Canvas& canvas, Vec2 base, float height, bool cross, const Rgba& lit, const Rgba& dark) {
    if (cross) {
        strokePolyline(canvas, {base, {base.x, base.y - height}}, height * 0.18f, dark);
        strokePolyline(canvas,
                       {{base.x - height * 0.3f, base.y - height * 0.7f},
                        {base.x + height * 0.3f, base.y - height * 0.7f}},
                       height * 0.16f, dark);
        // The light stripe covers 0.035 to 0.085 of the height right of the middle, just inside
        // the upright's half width of 0.09.
        strokePolyline(canvas,
                       {{base.x + height * 0.06f, base.y - height * 0.05f},
                        {base.x + height * 0.06f, base.y - height * 0.95f}},
                       height * 0.05f, lit);
        return;
    }
    const float w = height * 0.62f;
    // The box reaches 0.3 of the height below `base`, which puts its rounded lower corners under
    // the ground line. The radius of nearly half the width makes the top almost a half circle.
    const Box stone{base.x - w / 2, base.y - height, base.x + w / 2, base.y + height * 0.3f};
    fillShape(
        canvas, stone, [&](Vec2 p) { return signedDistanceRoundedBox(p, stone, w * 0.48f); },
        linearGradient({stone.x0, 0.0f}, {stone.x1, 0.0f}, {{0.0f, dark}, {0.7f, dark}, {1.0f, lit}}));
}

}  // namespace

// Each layer relies on those already painted, so moving a call changes what hides what. The canvas
// may be supersampled; `layout.sky.pixel` must then hold the factor, as paintVillageStill sets it.
void paintNightVillage(Canvas& canvas, const VillageLayout& layout) {
    const Frame f{static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    const float px = layout.sky.pixel;
    const Vec2 moon = f.at(layout.sky.moon.x, layout.sky.moon.y);
    paintNightSky(canvas, layout.sky);
    const float horizon = layout.sky.horizon;

    // Far hills fade into the haze; nearer ones are darker and carry firs.
    fillPolygon(canvas, ridge(f, horizon + 0.01f, 0.13f, 3.0f, layout.seed, 1.0f), fromHex(0x16223f));
    paintFog(canvas, f, horizon - 0.01f, 0.035f, 0.6f * layout.fog, layout.seed + 1u, fromHex(0x5f6f94));
    const Polyline nearRidge = ridge(f, horizon + 0.03f, 0.07f, 5.0f, layout.seed + 2u, 1.0f);
    Random random(layout.seed);
    // Visits every third ridge point and stops before the two bottom corners. The 99 outline
    // points give 32 candidates, from 2 to 95, and a little under half are skipped.
    for (std::size_t i = 2; i + 3 < nearRidge.size(); i += 3) {
        if (random.uniform() < 0.45f) {
            continue;
        }
        const Vec2 p = nearRidge[i];
        const float shift = random.uniform(-2.0f, 2.0f);
        const float size = random.uniform(0.05f, 0.1f);
        // The firs are painted before the near ridge is filled and stand slightly below its line,
        // so the fill buries their feet. The shift is multiplied by `px` to stay within 2 final
        // pixels at any supersampling.
        paintFir(canvas, {p.x + shift * px, p.y + 0.012f * f.h}, f.h * size, fromHex(0x0b1224));
    }
    fillPolygon(canvas, nearRidge,
                linearGradient(f.at(0.0f, horizon), f.at(0.0f, 1.0f),
                               {{0.0f, fromHex(0x0e1729)}, {1.0f, fromHex(0x060910)}}));
    // Grass: darker noise patches over the field.
    for (int y = static_cast<int>(horizon * f.h); y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float n = fractalNoise(static_cast<float>(x) / f.h * 9.0f,
                                         static_cast<float>(y) / f.h * 20.0f, 3, layout.seed + 4u);
            canvas.darken(x, y, 0.8f + 0.3f * n);
        }
    }

    // Firs beside the hut, behind it.
    const float u = layout.hutHeight * f.h;
    const Vec2 hutBase = f.at(layout.hutX, layout.hutBase);
    // This fir reaches about 0.34 hut heights to each side, well past the left wall at -0.42, so
    // it has to be painted before the hut.
    paintFir(canvas, {hutBase.x - 0.62f * u, hutBase.y + 0.02f * u}, 0.95f * u, fromHex(0x080d1a));
    paintFir(canvas, {hutBase.x + 0.7f * u, hutBase.y + 0.01f * u}, 0.7f * u, fromHex(0x0a1020));

    // The road comes before the hut, which covers its far end, and the fog follows both to soften
    // where they meet the ground.
    paintRoad(canvas, f, layout, layout.seed + 6u);
    paintHut(canvas, f, layout, moon);
    paintFog(canvas, f, layout.hutBase + 0.01f, 0.03f, 0.55f * layout.fog, layout.seed + 8u,
             fromHex(0x6a7aa0));

    // Graves along the far side of the road, stepping toward the viewer.
    for (int i = 0; i < layout.graves; ++i) {
        // With 4 graves t runs 0, 0.25, 0.5, 0.75. Later graves are lower and larger, so a nearer
        // one overlaps a farther one. The second is the cross, and odd ones step 0.02 aside to
        // break the line.
        const float t = static_cast<float>(i) / std::max(1, layout.graves);
        const Vec2 base = f.at(layout.hutX + 0.2f + 0.13f * t + 0.02f * static_cast<float>(i % 2),
                               layout.hutBase + 0.04f + 0.06f * t);
        paintGrave(canvas, base, f.h * (0.055f + 0.03f * t), i == 1, fromHex(0x5a6486), fromHex(0x1a2030));
    }

    if (layout.deadTree) {
        // The tree has its own generator, so switching it on or off leaves everything else as it
        // was. The angle of -97 leans the trunk slightly left of upright.
        Random treeRandom(layout.seed + 11u);
        paintBranch(canvas, treeRandom, f.at(layout.treeX, 0.95f), -97.0f, f.h * 0.24f, f.h * 0.04f, 5,
                    fromHex(0x05060b));
    }
    if (layout.eyes) {
        const Vec2 bush = f.at(layout.hutX - 0.2f, layout.hutBase + 0.07f);
        fillEllipse(canvas, bush, 0.09f * f.h, 0.05f * f.h, fromHex(0x070b14));
        fillEllipse(canvas, {bush.x + 0.07f * f.h, bush.y + 0.01f * f.h}, 0.07f * f.h, 0.04f * f.h,
                    fromHex(0x060a12));
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 eye{bush.x + side * 0.014f * f.h, bush.y - 0.012f * f.h};
            // The glow goes under the small bright ellipse, and both go over the bush, so the eyes
            // seem to look out of it.
            addGlow(canvas, eye, 0.018f * f.h, fromHex(0xd8ff60), 0.55f);
            fillEllipse(canvas, eye, 0.006f * f.h, 0.0035f * f.h, fromHex(0xf4ffb0));
        }
    }

    // The last fog veils the foot of the tree and the ground before the pumpkin is painted, so the
    // pumpkin stays crisp in front.
    paintFog(canvas, f, 0.93f, 0.06f, 0.28f * layout.fog, layout.seed + 9u, fromHex(0x55648a));
    paintPumpkin(canvas, f.at(layout.pumpkin.x, layout.pumpkin.y), layout.pumpkinRadius * f.h);

    // Vignette: the eye goes to the middle.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float dx = (static_cast<float>(x) / f.w - 0.5f) * 2.0f;
            const float dy = (static_cast<float>(y) / f.h - 0.5f) * 2.0f;
            // The halved sum is 0 at the centre and 1 in a corner, giving factors of 1 and 0.72;
            // the middle of a side gets about 0.9.
            canvas.darken(x, y, 1.0f - 0.28f * std::pow(std::min(1.0f, (dx * dx + dy * dy) * 0.5f), 1.5f));
        }
    }
}

// `layout` is taken by value, so setting its pixel scale does not touch the caller's copy. A
// supersample below 1 counts as 1.
Canvas paintVillageStill(int width, int height, VillageLayout layout, int supersample) {
    supersample = std::max(1, supersample);
    layout.sky.pixel = static_cast<float>(supersample);
    Canvas large(width * supersample, height * supersample, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    paintNightVillage(large, layout);
    Canvas still = downsample(large, supersample);
    // Opaque throughout: the land and the sky cover every pixel.
    std::vector<float>& d = still.data();
    // The data holds four floats per pixel with alpha last, hence the start at 3 and the step of
    // 4.
    for (std::size_t i = 3; i < d.size(); i += 4) {
        d[i] = 1.0f;
    }
    return still;
}

}  // namespace assets
