#pragma once

#include <functional>

#include "assets/image/canvas.hpp"
#include "assets/image/geometry.hpp"

namespace assets {

// Colour at a point of the picture (pixel centres sit at +0.5).
using Paint = std::function<Rgba(Vec2)>;
// Signed distance to a shape's outline: negative inside.
using Distance = std::function<float(Vec2)>;

// Paints every pixel within `bounds` whose centre lies inside the shape. The edge ramps over
// `softness` pixels: 1 gives a crisp anti-aliased edge, more gives a soft one.
void fillShape(Canvas& canvas, Box bounds, const Distance& shape, const Paint& paint, float softness = 1.0f);
void fillShape(Canvas& canvas, Box bounds, const Distance& shape, const Rgba& colour, float softness = 1.0f);

void fillCircle(Canvas& canvas, Vec2 centre, float radius, const Rgba& colour, float softness = 1.0f);
void fillEllipse(Canvas& canvas, Vec2 centre, float rx, float ry, const Rgba& colour, float softness = 1.0f);
void fillPolygon(Canvas& canvas, const Polyline& polygon, const Rgba& colour, float softness = 1.0f);
void fillPolygon(Canvas& canvas, const Polyline& polygon, const Paint& paint, float softness = 1.0f);
void fillRoundedBox(Canvas& canvas, Box box, float radius, const Rgba& colour, float softness = 1.0f);
// A line of constant `width` with round ends and joins.
void strokePolyline(Canvas& canvas, const Polyline& line, float width, const Rgba& colour,
                    float softness = 1.0f);

// A line whose width changes along it: `widths[i]` at `line[i]`, interpolated between. As a
// distance field it never folds over itself where the line bends, as offset outlines do.
void strokeTapered(Canvas& canvas, const Polyline& line, const std::vector<float>& widths, const Paint& paint,
                   float softness = 1.0f);

// Covers the whole canvas with `paint`.
void fillAll(Canvas& canvas, const Paint& paint);

}  // namespace assets
