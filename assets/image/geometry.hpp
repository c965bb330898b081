#pragma once

#include <vector>

namespace assets {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float length(Vec2 v);
Vec2 lerp(Vec2 a, Vec2 b, float t);

using Polyline = std::vector<Vec2>;

// Curves are flattened into polylines; `steps` segments each, enough that no facet shows at the
// sizes we paint at.
Polyline cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps = 32);
Polyline quadBezier(Vec2 p0, Vec2 p1, Vec2 p2, int steps = 24);
// Ellipse arc from angle `from` to `to` in degrees (0 = +x, 90 = +y, which is down on a picture).
Polyline ellipseArc(Vec2 centre, float rx, float ry, float from, float to, int steps = 48);
// Appends `tail` to `line`, dropping its first point when it repeats the last one.
void append(Polyline& line, const Polyline& tail);

// Axis-aligned bounds, used to limit how many pixels a shape visits.
struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};
Box boundsOf(const Polyline& points, float margin);

// Signed distances in pixels: negative inside.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b);
float distanceToPolyline(Vec2 p, const Polyline& line);
float signedDistanceCircle(Vec2 p, Vec2 centre, float radius);
// Close to the true distance near the outline, which is all the edge anti-aliasing needs.
float signedDistanceEllipse(Vec2 p, Vec2 centre, float rx, float ry);
float signedDistanceRoundedBox(Vec2 p, Box box, float radius);
// Even-odd inside test with the exact distance to the outline.
float signedDistancePolygon(Vec2 p, const Polyline& polygon);

}  // namespace assets
