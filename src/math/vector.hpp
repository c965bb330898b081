#pragma once

#include "platform/gfx/types.hpp"

namespace math {

// The device's vector type, so vectors pass to the device without conversion.
using Vector3 = gfx::Vector3;

Vector3 set(float x, float y, float z);
Vector3 add(const Vector3& a, const Vector3& b);
Vector3 subtract(const Vector3& a, const Vector3& b);
Vector3 scale(const Vector3& a, float s);
float dot(const Vector3& a, const Vector3& b);
float lengthSquared(const Vector3& a);
float length(const Vector3& a);
Vector3 cross(const Vector3& a, const Vector3& b);
// 1 for x > 0, 0 for x = 0, -1 otherwise (a NaN gives -1).
float sign(float x);

}  // namespace math
