#pragma once

#include "math/vector.hpp"

namespace math {

// B(t) = t^3 P0 + 3 t^2 (1 - t) P1 + 3 t (1 - t)^2 P2 + (1 - t)^3 P3: B(1) = P0, B(0) = P3.
void bezierPoint(Vector3& out, float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                 const Vector3& p3);

}  // namespace math
