/*
 * Builds polylines from curves and measures how far a point lies from a shape's outline. Curves
 * and arcs are sampled into points, which append() joins into longer lines and boundsOf()
 * encloses. The distance functions rest on distanceToSegment(): a polyline takes the minimum over
 * its segments, and a polygon adds a closing edge and a sign. Nothing here keeps state.
 */
#include "assets/image/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace assets {

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Weights the control points by the Bernstein polynomials at steps + 1 values of t. Both ends are
// included, so the curve starts on p0 and ends on p3; fewer than one step counts as one.
Polyline cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps) {
    Polyline out;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        out.push_back(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) +
                      p3 * (t * t * t));
    }
    return out;
}

Polyline quadBezier(Vec2 p0, Vec2 p1, Vec2 p2, int steps) {
    Polyline out;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        // At t = 0.5 the weights are 0.25, 0.5 and 0.25.
        out.push_back(p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t));
    }
    return out;
}

Polyline ellipseArc(Vec2 centre, float rx, float ry, float from, float to, int steps) {
    Polyline out;
    steps = std::max(steps, 1);
    const float degree = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i <= steps; ++i) {
        // The angle is interpolated in degrees and converted last; `from` greater than `to` runs
        // the arc backwards. From 0 to 90 in 2 steps gives 0, 45 and 90.
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * degree;
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return out;
}

void append(Polyline& line, const Polyline& tail) {
    std::size_t first = 0;
    // The tolerance absorbs rounding where two curves meet, so the joint does not become a
    // near-zero segment.
    if (!line.empty() && !tail.empty() && length(line.back() - tail.front()) < 1e-4f) {
        first = 1;
    }
    line.insert(line.end(), tail.begin() + static_cast<std::ptrdiff_t>(std::min(first, tail.size())),
                tail.end());
}

Box boundsOf(const Polyline& points, float margin) {
    if (points.empty()) {
        return {};
    }
    // Starts from the first point, not from zeros, which would pull the origin into every box.
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = dot(ab, ab);
    // t is the foot of the perpendicular, held to the segment. For p (3, 4), a (0, 0), b (10, 0):
    // t = 30 / 100 = 0.3, foot (3, 0), distance 4. A zero-length segment uses t = 0, the distance
    // to a.
    const float t = len2 > 0.0f ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return length(p - (a + ab * t));
}

float distanceToPolyline(Vec2 p, const Polyline& line) {
    if (line.empty()) {
        // The largest float means "nothing near", so it loses any minimum it enters.
        return std::numeric_limits<float>::max();
    }
    if (line.size() == 1) {
        return length(p - line[0]);
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    }
    return best;
}

float signedDistanceCircle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

float signedDistanceEllipse(Vec2 p, Vec2 centre, float rx, float ry) {
    // The implicit function divided by its gradient's length: a first-order distance.
    const float dx = (p.x - centre.x) / rx;
    // rx and ry are divisors and must not be zero.
    const float dy = (p.y - centre.y) / ry;
    const float f = std::sqrt(dx * dx + dy * dy);
    // The gradient below divides by f, so the centre is answered directly with the shorter radius.
    if (f < 1e-6f) {
        return -std::min(rx, ry);
    }
    const float gx = dx / (rx * f);
    const float gy = dy / (ry * f);
    const float g = std::sqrt(gx * gx + gy * gy);
    return (f - 1.0f) / std::max(g, 1e-6f);
}

float signedDistanceRoundedBox(Vec2 p, Box box, float radius) {
    const float cx = (box.x0 + box.x1) * 0.5f;
    const float cy = (box.y0 + box.y1) * 0.5f;
    // Measures to a box shrunk by the radius, then subtracts the radius. For a 10 x 10 box with
    // radius 2, the centre has qx = qy = 5 - 5 - 3 = -3, giving 0 - 3 - 2 = -5.
    const float hx = (box.x1 - box.x0) * 0.5f - radius;
    const float hy = (box.y1 - box.y0) * 0.5f - radius;
    const float qx = std::abs(p.x - cx) - hx;
    const float qy = std::abs(p.y - cy) - hy;
    const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float signedDistancePolygon(Vec2 p, const Polyline& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) {
        // Fewer than three points enclose nothing, so the result is a plain, unsigned distance.
        return distanceToPolyline(p, polygon);
    }
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is covered without repeating
    // the first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = polygon[j];
        const Vec2 b = polygon[i];
        best = std::min(best, distanceToSegment(p, a, b));
        // Counts edges crossed by a ray toward +x. The one-sided comparison counts a shared vertex
        // once where the outline passes through it, and it skips horizontal edges before the
        // division by a.y - b.y.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

}  // namespace assets
