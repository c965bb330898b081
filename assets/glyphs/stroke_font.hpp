#pragma once

#include <string_view>
#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/image/geometry.hpp"

namespace assets {

// A glyph drawn with a round pen of one width, so every character has the same weight. Units:
// the cap and digit height is 1, y grows downward from the cap line (0) to the baseline (1);
// lower-case letters stand from 0.38 and descenders reach about 1.32. Points are pen centres.
struct StrokeGlyph {
    struct Dot {
        Vec2 centre;
        float radius = 0.0f;  // in the same units; dots are a little heavier than the pen
    };
    std::vector<Polyline> strokes;
    std::vector<Dot> dots;
    float width = 0.0f;  // from the leftmost to the rightmost pen centre
};

// The glyphs we letter with: 0-9, A, M, P, '.', ':', and the letters of our titles. Null for a
// character the font does not have.
const StrokeGlyph* strokeGlyph(char c);

struct Lettering {
    float size = 40.0f;     // pixels from cap line to baseline (pen centres)
    float penWidth = 6.0f;  // pixels
    float spacing = 0.24f;  // gap between glyphs in font units
    float slant = 0.0f;     // x shift per unit of height above the baseline (italic)
    float softness = 1.0f;
};

// Paints one glyph with its left pen centre at `origin.x` and its cap line at `origin.y`;
// returns the x of the next glyph's origin.
float drawGlyph(Canvas& canvas, const StrokeGlyph& glyph, Vec2 origin, const Lettering& style,
                const Rgba& colour);

// Width in pixels of `text` set in `style`, pen centre to pen centre (add the pen for the ink).
float textWidth(std::string_view text, const Lettering& style);
// Paints `text` from `origin` (left pen centre, cap line); spaces advance, unknown characters
// are skipped.
void drawText(Canvas& canvas, std::string_view text, Vec2 origin, const Lettering& style, const Rgba& colour);

}  // namespace assets
