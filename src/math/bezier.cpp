/*
 * Evaluates a cubic Bezier curve whose parameter runs from the last control point to the first.
 */
#include "math/bezier.hpp"

namespace math {

void bezierPoint(Vector3& out, float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                 const Vector3& p3) {
    const float s = 1.0f - t;
    const float b0 = t * t * t;
    const float b1 = 3.0f * t * t * s;
    const float b2 = 3.0f * t * s * s;
    const float b3 = s * s * s;
    // The point is complete before it is assigned, so out may be one of the control points.
    out =
        Vector3{b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y,
                b0 * p0.z + b1 * p1.z + b2 * p2.z + b3 * p3.z};
}

}  // namespace math
