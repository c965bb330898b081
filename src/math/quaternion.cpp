/*
 * Blends two rotations held as unit quaternions and turns one into a row-vector matrix, keeping no
 * state between calls.
 */
#include "math/quaternion.hpp"

#include <cmath>

namespace math {

Quaternion quaternionSlerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative cosine means b lies the long way round. A
    // cosine of -0.5 becomes 0.5: the arc shrinks from 120 to 60 degrees.
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    // These linear weights also serve a cosine rounded just above 1, where acos would give NaN.
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations: the sine below would vanish, and a straight blend is exact enough.
    if (cosine < 0.9999f) {
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

void matrixRotationQuaternion(Matrix& out, const Quaternion& q) {
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xy = q.x * q.y;
    const float xz = q.x * q.z;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    // Supplies row and column 3, which the assignments below leave alone.
    out = identity();
    out.m[0][0] = 1.0f - 2.0f * (yy + zz);
    out.m[0][1] = 2.0f * (xy + wz);
    out.m[0][2] = 2.0f * (xz - wy);
    out.m[1][0] = 2.0f * (xy - wz);
    out.m[1][1] = 1.0f - 2.0f * (xx + zz);
    out.m[1][2] = 2.0f * (yz + wx);
    out.m[2][0] = 2.0f * (xz + wy);
    out.m[2][1] = 2.0f * (yz - wx);
    out.m[2][2] = 1.0f - 2.0f * (xx + yy);
}

}  // namespace math
