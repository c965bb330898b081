/*
 * Letters text with glyphs stored as pen paths in font units. A table indexed by character code is
 * built on first use; strokeGlyph looks characters up in it, and drawGlyph scales, slants and
 * paints one glyph and returns where the next begins. drawText chains those positions, while
 * textWidth adds up the same advances without painting, so the two must change together.
 */
#include "assets/glyphs/stroke_font.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "assets/image/shapes.hpp"

namespace assets {
namespace {

constexpr float kDigitWidth = 0.58f;
// Radius of a round end as wide as the digit, 0.29.
constexpr float kBowl = kDigitWidth / 2.0f;
constexpr float kXHeight = 0.38f;  // top of the lower-case letters
constexpr float kDotRadius = 0.105f;
constexpr float kSpaceWidth = 0.4f;

Polyline line(std::initializer_list<Vec2> points) {
    return Polyline(points);
}

// Chains the parts into one stroke in the order given, so each part should begin where the
// previous one ends.
Polyline joined(std::initializer_list<Polyline> parts) {
    Polyline out;
    for (const Polyline& part : parts) {
        append(out, part);
    }
    return out;
}

using Table = std::array<StrokeGlyph, 128>;

// Fills in the digits and the capitals A, M and P. Digits share one width, so numbers keep their
// length when their digits change. Arc angles are in degrees and, as y grows downward, 270 is the
// top of an ellipse and 90 the bottom.
void digits(Table& t) {
    const float w = kDigitWidth;
    const float r = kBowl;
    t['0'] = {{joined({ellipseArc({r, r}, r, r, 180, 360), line({{w, r}, {w, 1 - r}}),
                       ellipseArc({r, 1 - r}, r, r, 0, 180), line({{0, 1 - r}, {0, r}})})},
              {},
              w};
    t['1'] = {{line({{0.08f, 0.2f}, {0.36f, 0.0f}, {0.36f, 1.0f}})}, {}, w};
    // 0.9397 and 0.342 are the cosine and sine of 20 degrees, the direction in which the arc stops
    // (380 less a full turn), so the tail sets off from the end of the bowl.
    t['2'] = {{joined({ellipseArc({r, 0.28f}, r - 0.01f, 0.28f, 195, 380),
                       cubicBezier({r + 0.27f * 0.9397f, 0.28f + 0.28f * 0.342f}, {0.5f, 0.56f},
                                   {0.12f, 0.78f}, {0.0f, 1.0f}),
                       line({{0.0f, 1.0f}, {w, 1.0f}})})},
              {},
              w};
    // The upper arc ends at 450 degrees, its lowest point, y = 0.5. The lower bowl starts at its
    // own top, 0.75 - 0.25, which is the same height, so the two strokes meet.
    t['3'] = {
        {joined({ellipseArc({0.28f, 0.25f}, 0.26f, 0.25f, 205, 450), line({{0.28f, 0.5f}, {0.16f, 0.5f}})}),
         ellipseArc({0.29f, 0.75f}, r, 0.25f, 270, 515)},
        {},
        w};
    t['4'] = {{line({{0.43f, 1.0f}, {0.43f, 0.0f}, {0.0f, 0.68f}, {w, 0.68f}})}, {}, w};
    // The curve arrives at y = 0.39, the top of the bowl: 0.695 - 0.305.
    t['5'] = {{joined({line({{w - 0.02f, 0.0f}, {0.05f, 0.0f}, {0.02f, 0.47f}}),
                       cubicBezier({0.02f, 0.47f}, {0.12f, 0.4f}, {0.2f, 0.39f}, {r, 0.39f}, 8),
                       ellipseArc({r, 0.695f}, r, 0.305f, 270, 500)})},
              {},
              w};
    // The curve comes down to the bowl's leftmost point, from where the arc makes one full turn,
    // 180 to 540.
    t['6'] = {{joined({cubicBezier({0.5f, 0.02f}, {0.22f, 0.05f}, {0.0f, 0.28f}, {0.0f, 0.69f}),
                       ellipseArc({r, 0.69f}, r, 0.31f, 180, 540)})},
              {},
              w};
    t['7'] = {{joined({line({{0.0f, 0.0f}, {w, 0.0f}}),
                       cubicBezier({w, 0.0f}, {0.42f, 0.3f}, {0.26f, 0.62f}, {0.22f, 1.0f})})},
              {},
              w};
    // The ovals overlap slightly: the upper one ends at y = 0.49 and the lower one starts at 0.47.
    t['8'] = {
        {ellipseArc({r, 0.245f}, 0.245f, 0.245f, 0, 360, 64), ellipseArc({r, 0.735f}, r, 0.265f, 0, 360, 64)},
        {},
        w};
    // The oval starts and closes at its rightmost point, (w, 0.31), where the tail takes over.
    t['9'] = {{joined({ellipseArc({r, 0.31f}, r, 0.31f, 0, 360, 64),
                       cubicBezier({w, 0.31f}, {w, 0.72f}, {0.36f, 0.95f}, {0.06f, 0.98f})})},
              {},
              w};
    // The bar ends on the legs: at y = 0.68 the left leg is at x = 0.31 * 0.32, about 0.1, and the
    // right one mirrors it at 0.52.
    t['A'] = {{line({{0.0f, 1.0f}, {0.31f, 0.0f}, {0.62f, 1.0f}}), line({{0.1f, 0.68f}, {0.52f, 0.68f}})},
              {},
              0.62f};
    t['M'] = {{line({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.33f, 0.58f}, {0.66f, 0.0f}, {0.66f, 1.0f}})}, {}, 0.66f};
    t['P'] = {
        {joined({line({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.28f, 0.0f}}),
                 ellipseArc({0.28f, 0.27f}, 0.28f, 0.27f, 270, 450), line({{0.28f, 0.54f}, {0.0f, 0.54f}})})},
        {},
        0.56f};
}

void letters(Table& t) {
    const float x = kXHeight;
    // Going from 325 down to 20 degrees, the arc runs backwards over the top, left and bottom. It
    // stops at (0.737, 0.671), the first point of the line that forms the spur.
    t['G'] = {{joined({ellipseArc({0.38f, 0.5f}, 0.38f, 0.5f, 325, 20),
                       line({{0.737f, 0.671f}, {0.74f, 0.56f}, {0.46f, 0.56f}})})},
              {},
              0.76f};
    t['L'] = {{line({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}})}, {}, 0.5f};
    // The stem stands at the bowl's right edge, 0.245 + 0.245. The letters d and g use the same
    // bowl and stem position.
    t['a'] = {{ellipseArc({0.245f, 0.69f}, 0.245f, 0.31f, 0, 360, 64), line({{0.49f, x}, {0.49f, 1.0f}})},
              {},
              0.49f};
    t['d'] = {{ellipseArc({0.245f, 0.69f}, 0.245f, 0.31f, 0, 360, 64), line({{0.49f, 0.0f}, {0.49f, 1.0f}})},
              {},
              0.49f};
    // The arc leaves the bar's right end and runs backwards over the top, stopping at 45 degrees
    // to leave the mouth open.
    t['e'] = {
        {joined({line({{0.0f, 0.69f}, {0.5f, 0.69f}}), ellipseArc({0.25f, 0.69f}, 0.25f, 0.31f, 360, 45)})},
        {},
        0.5f};
    // The hook's lowest point, 1.1 + 0.22 = 1.32, is the deepest pen centre in the font.
    t['g'] = {
        {ellipseArc({0.245f, 0.69f}, 0.245f, 0.31f, 0, 360, 64),
         joined({line({{0.49f, x}, {0.49f, 1.1f}}), ellipseArc({0.245f, 1.1f}, 0.245f, 0.22f, 0, 150)})},
        {},
        0.49f};
    // The width is 0 because a lone stem has a single pen centre across; its advance comes from
    // the spacing alone.
    t['i'] = {{line({{0.0f, x}, {0.0f, 1.0f}})}, {{{0.0f, 0.13f}, kDotRadius}}, 0.0f};
    // Arches peak at 0.58 - 0.2 = 0.38, the x-height. Moving their centres means changing the
    // radius too.
    t['m'] = {
        {line({{0.0f, x}, {0.0f, 1.0f}}),
         joined({ellipseArc({0.2f, 0.58f}, 0.2f, 0.2f, 180, 360), line({{0.4f, 0.58f}, {0.4f, 1.0f}})}),
         joined({ellipseArc({0.6f, 0.58f}, 0.2f, 0.2f, 180, 360), line({{0.8f, 0.58f}, {0.8f, 1.0f}})})},
        {},
        0.8f};
    t['n'] = {{line({{0.0f, x}, {0.0f, 1.0f}}), joined({ellipseArc({0.23f, 0.61f}, 0.23f, 0.23f, 180, 360),
                                                        line({{0.46f, 0.61f}, {0.46f, 1.0f}})})},
              {},
              0.46f};
    t['o'] = {{ellipseArc({0.27f, 0.69f}, 0.27f, 0.31f, 0, 360, 64)}, {}, 0.54f};
    t['r'] = {{line({{0.0f, x}, {0.0f, 1.0f}}),
               cubicBezier({0.0f, 0.62f}, {0.04f, 0.44f}, {0.18f, 0.37f}, {0.36f, 0.4f})},
              {},
              0.36f};
    t['v'] = {{line({{0.0f, x}, {0.26f, 1.0f}, {0.52f, x}})}, {}, 0.52f};
}

void marks(Table& t) {
    // Dots sit on the baseline: their lowest point is where a stroke's ink ends below it.
    t['.'] = {{}, {{{0.0f, 1.0f - 0.02f}, kDotRadius + 0.02f}}, 0.0f};
    // The two dots lie equally far from mid-height, 0.23 above and below 0.5.
    t[':'] = {{}, {{{0.0f, 0.27f}, kDotRadius + 0.02f}, {{0.0f, 0.73f}, kDotRadius + 0.02f}}, 0.0f};
}

// Characters that are not filled in keep an empty glyph, which strokeGlyph reports as null. The
// table is static, so pointers into it stay valid after the call.
const Table& table() {
    static const Table t = [] {
        Table built{};
        digits(built);
        letters(built);
        marks(built);
        return built;
    }();
    return t;
}

// Slant is measured from the baseline, which stays put: at size 40 and slant 0.2 the cap line
// moves 8 pixels right, and a descender point at y = 1.1 moves 0.8 left.
Vec2 place(Vec2 unit, Vec2 origin, const Lettering& style) {
    return {origin.x + unit.x * style.size + (1.0f - unit.y) * style.size * style.slant,
            origin.y + unit.y * style.size};
}

}  // namespace

const StrokeGlyph* strokeGlyph(char c) {
    // A plain char may be signed, so a byte above 127 could otherwise become a negative index.
    const auto index = static_cast<unsigned char>(c);
    if (index >= 128) {
        return nullptr;
    }
    const StrokeGlyph& g = table()[index];
    if (g.strokes.empty() && g.dots.empty()) {
        return nullptr;
    }
    return &g;
}

float drawGlyph(Canvas& canvas, const StrokeGlyph& glyph, Vec2 origin, const Lettering& style,
                const Rgba& colour) {
    // Place every stroke once, then paint the union of pen outlines.
    std::vector<Polyline> placed;
    // Collects placed points just to find the area to paint.
    Polyline all;
    for (const Polyline& stroke : glyph.strokes) {
        Polyline& out = placed.emplace_back();
        for (const Vec2& q : stroke) {
            out.push_back(place(q, origin, style));
            all.push_back(out.back());
        }
    }
    struct PlacedDot {
        Vec2 centre;
        float radius;
    };
    std::vector<PlacedDot> dots;
    const float half = style.penWidth * 0.5f;
    for (const StrokeGlyph::Dot& dot : glyph.dots) {
        // A dot is never thinner than the pen: at size 40 a radius of 0.105 gives 4.2 pixels, but
        // a pen 10 wide raises it to 5.
        const float radius = std::max(dot.radius * style.size, half);
        dots.push_back({place(dot.centre, origin, style), radius});
        // Opposite corners of the dot's square, so the bounds cover its whole disc and not just
        // its centre.
        all.push_back({dots.back().centre.x - radius, dots.back().centre.y - radius});
        all.push_back({dots.back().centre.x + radius, dots.back().centre.y + radius});
    }
    // Signed distance to the ink, negative inside. Taking the minimum merges strokes and dots into
    // one shape, so the colour is laid down once where they cross.
    const auto distance = [&](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (const Polyline& stroke : placed) {
            best = std::min(best, distanceToPolyline(p, stroke) - half);
        }
        for (const PlacedDot& dot : dots) {
            best = std::min(best, length(p - dot.centre) - dot.radius);
        }
        return best;
    };
    // Stroke points are pen centres, so the bounds grow by half a pen, plus one pixel for the soft
    // edge.
    fillShape(canvas, boundsOf(all, half + 1.0f), distance, colour, style.softness);
    // A digit 0.58 wide with spacing 0.24 advances 32.8 pixels at size 40. Slant does not count.
    return origin.x + (glyph.width + style.spacing) * style.size;
}

float textWidth(std::string_view text, const Lettering& style) {
    float x = 0.0f;
    bool endsWithGlyph = false;
    for (char c : text) {
        if (c == ' ') {
            x += kSpaceWidth * style.size;
            endsWithGlyph = false;
            continue;
        }
        if (const StrokeGlyph* g = strokeGlyph(c)) {
            x += (g->width + style.spacing) * style.size;
            endsWithGlyph = true;
        }
    }
    // The gap after the last glyph is not part of the width: two digits at size 40 and spacing
    // 0.24 give 65.6 - 9.6 = 56. After a trailing space nothing is taken off, and a skipped
    // character leaves the flag as it was.
    return endsWithGlyph ? x - style.spacing * style.size : x;
}

void drawText(Canvas& canvas, std::string_view text, Vec2 origin, const Lettering& style,
              const Rgba& colour) {
    float x = origin.x;
    for (char c : text) {
        if (c == ' ') {
            // A space comes on top of the gap already added by the glyph before it.
            x += kSpaceWidth * style.size;
            continue;
        }
        const StrokeGlyph* g = strokeGlyph(c);
        if (g != nullptr) {
            x = drawGlyph(canvas, *g, {x, origin.y}, style, colour);
        }
    }
}

}  // namespace assets
