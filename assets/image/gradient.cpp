/*
 * Turns a point into a position along a gradient and looks up its colour between the two
 * neighbouring stops. The returned paints own their stops, so they can outlive the caller's list.
 */
#include "assets/image/gradient.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assets {

Rgba sampleStops(const std::vector<ColourStop>& stops, float t) {
    if (stops.empty()) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (t <= stops.front().at) {
        return stops.front().colour;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            // Stops at 0.2 and 0.6 with t = 0.3 give u = 0.1 / 0.4 = 0.25.
            const float u = span > 0.0f ? (t - stops[i - 1].at) / span : 1.0f;
            return mix(stops[i - 1].colour, stops[i].colour, u);
        }
    }
    return stops.back().colour;
}

Paint linearGradient(Vec2 from, Vec2 to, std::vector<ColourStop> stops) {
    const Vec2 axis = to - from;
    // The floor avoids dividing by zero when both ends coincide; the position is then 0
    // everywhere.
    const float len2 = std::max(dot(axis, axis), 1e-6f);
    return [from, axis, len2, stops = std::move(stops)](Vec2 p) {
        return sampleStops(stops, dot(p - from, axis) / len2);
    };
}

Paint radialGradient(Vec2 centre, float rx, float ry, std::vector<ColourStop> stops) {
    return [centre, rx, ry, stops = std::move(stops)](Vec2 p) {
        const float dx = (p.x - centre.x) / rx;
        const float dy = (p.y - centre.y) / ry;
        return sampleStops(stops, std::sqrt(dx * dx + dy * dy));
    };
}

}  // namespace assets
