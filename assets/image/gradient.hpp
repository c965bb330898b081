#pragma once

#include <vector>

#include "assets/image/shapes.hpp"

namespace assets {

struct ColourStop {
    float at = 0.0f;  // 0..1 along the gradient
    Rgba colour;
};

// The colour at `t` of stops sorted by position; clamped at both ends.
Rgba sampleStops(const std::vector<ColourStop>& stops, float t);

// Along the line from `from` to `to`; beyond either end the end colour holds.
Paint linearGradient(Vec2 from, Vec2 to, std::vector<ColourStop> stops);
// Outward from `centre`: 0 at the centre, 1 at `radius` (an ellipse when ry differs from rx).
Paint radialGradient(Vec2 centre, float rx, float ry, std::vector<ColourStop> stops);

}  // namespace assets
