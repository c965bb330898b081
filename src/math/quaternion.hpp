#pragma once

#include "math/matrix.hpp"

namespace math {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Spherical interpolation of unit quaternions along the shorter arc; t = 0 gives a, t = 1 gives b.
Quaternion quaternionSlerp(const Quaternion& a, const Quaternion& b, float t);

// The row-vector rotation matrix of a unit quaternion, translation row zero.
void matrixRotationQuaternion(Matrix& out, const Quaternion& q);

}  // namespace math
