/*
 * Draws shapes from signed distances: a helper supplies a distance function and a bounding box,
 * and the fillShape overload taking a Paint turns distance into coverage and blends each pixel.
 * Pixels outside the box are not visited, so a box that is too small cuts the shape off. Only
 * fillAll skips the distance step and paints the whole canvas.
 */
#include "assets/image/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace assets {

void fillShape(Canvas& canvas, Box bounds, const Distance& shape, const Paint& paint, float softness) {
    // Keeps the division below away from zero; a softness of 0 becomes an almost hard edge.
    softness = std::max(softness, 1e-3f);
    // The box grows by the softness to make room for the outer half of the ramp, then is clipped
    // to the canvas. A shape wholly off the canvas leaves an empty range, and the loops do
    // nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0 - softness)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0 - softness)));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(bounds.x1 + softness)));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(std::ceil(bounds.y1 + softness)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The outline itself gets half coverage. With softness 1, distance -0.5 gives 1, 0.25
            // gives 0.25 and 0.5 gives 0; with softness 4 the ramp runs from -2 to 2.
            const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
            if (coverage > 0.0f) {
                canvas.blend(x, y, paint(p), coverage);
            }
        }
    }
}

void fillShape(Canvas& canvas, Box bounds, const Distance& shape, const Rgba& colour, float softness) {
    fillShape(
        canvas, bounds, shape, [&](Vec2) { return colour; }, softness);
}

void fillCircle(Canvas& canvas, Vec2 centre, float radius, const Rgba& colour, float softness) {
    const Box box{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    fillShape(
        canvas, box, [&](Vec2 p) { return signedDistanceCircle(p, centre, radius); }, colour, softness);
}

void fillEllipse(Canvas& canvas, Vec2 centre, float rx, float ry, const Rgba& colour, float softness) {
    const Box box{centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry};
    fillShape(
        canvas, box, [&](Vec2 p) { return signedDistanceEllipse(p, centre, rx, ry); }, colour, softness);
}

void fillPolygon(Canvas& canvas, const Polyline& polygon, const Paint& paint, float softness) {
    fillShape(
        canvas, boundsOf(polygon, 1.0f), [&](Vec2 p) { return signedDistancePolygon(p, polygon); }, paint,
        softness);
}

void fillPolygon(Canvas& canvas, const Polyline& polygon, const Rgba& colour, float softness) {
    fillPolygon(
        canvas, polygon, [&](Vec2) { return colour; }, softness);
}

void fillRoundedBox(Canvas& canvas, Box box, float radius, const Rgba& colour, float softness) {
    fillShape(
        canvas, box, [&](Vec2 p) { return signedDistanceRoundedBox(p, box, radius); }, colour, softness);
}

void strokePolyline(Canvas& canvas, const Polyline& line, float width, const Rgba& colour, float softness) {
    // Subtracting half the width from the distance to the centre line makes the stroke's edge the
    // zero level: at width 4, a point 1.5 away gets -0.5 and is fully covered.
    const float half = width * 0.5f;
    fillShape(
        canvas, boundsOf(line, half + 1.0f), [&](Vec2 p) { return distanceToPolyline(p, line) - half; },
        colour, softness);
}

void strokeTapered(Canvas& canvas, const Polyline& line, const std::vector<float>& widths, const Paint& paint,
                   float softness) {
    if (line.size() < 2 || widths.size() != line.size()) {
        return;
    }
    // The box must allow for the thickest point of the line, wherever it lies.
    const float widest = *std::max_element(widths.begin(), widths.end());
    const auto distance = [&](Vec2 p) {
        float best = 1e30f;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 ab = line[i + 1] - line[i];
            // Position of the nearest point along the segment; clamping to the ends rounds the
            // caps and joins. The lower bound on the divisor gives t = 0 for two coincident points
            // instead of dividing by zero.
            const float t = std::clamp(dot(p - line[i], ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            const float half = 0.5f * (widths[i] + (widths[i + 1] - widths[i]) * t);
            // Taking the minimum merges the segments into one shape, so pixels where they overlap
            // at a bend are blended once, not once per segment.
            best = std::min(best, length(p - (line[i] + ab * t)) - half);
        }
        return best;
    };
    fillShape(canvas, boundsOf(line, widest * 0.5f + 1.0f), distance, paint, softness);
}

void fillAll(Canvas& canvas, const Paint& paint) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
        }
    }
}

}  // namespace assets
