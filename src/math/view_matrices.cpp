/*
 * Builds a view matrix from an orthonormal basis, and a billboard matrix as a product of a scale
 * and two rotations. Both follow the row-vector convention, so translation sits in row 3 and the
 * leftmost factor acts first.
 */
#include "math/view_matrices.hpp"

#include "math/scalar.hpp"

namespace math {

namespace {

constexpr float kTiny = 1e-6f;

// z must have unit length, or the part removed is wrongly scaled.
Vector3 removeAlong(const Vector3& v, const Vector3& z) {
    return subtract(v, scale(z, dot(v, z)));
}

}  // namespace

gfx::Result lookAtMatrix(Matrix& out, const Vector3& eye, const Vector3& target, const Vector3& up) {
    out = identity();
    Vector3 z = subtract(target, eye);
    const float zl = length(z);
    // Written as a negated >= so that a NaN length is rejected too.
    if (!(zl >= kTiny)) {
        return gfx::kInvalidArgument;
    }
    z = scale(z, 1.0f / zl);

    Vector3 u = removeAlong(up, z);
    float ul = length(u);
    if (!(ul >= kTiny)) {
        // `up` runs along the view direction, so world Y stands in, then world Z. Looking straight
        // down, z = (0, -1, 0) cancels Y as well, and Z gives u = (0, 0, 1).
        u = subtract(Vector3{0.0f, 1.0f, 0.0f}, scale(z, z.y));
        ul = length(u);
        if (!(ul >= kTiny)) {
            u = subtract(Vector3{0.0f, 0.0f, 1.0f}, scale(z, z.z));
            ul = length(u);
            if (!(ul >= kTiny)) {
                return gfx::kInvalidArgument;
            }
        }
    }
    u = scale(u, 1.0f / ul);
    // u and z are perpendicular unit vectors, so x needs no scaling.
    const Vector3 x = cross(u, z);

    out.m[0][0] = x.x;
    out.m[0][1] = u.x;
    out.m[0][2] = z.x;
    out.m[1][0] = x.y;
    out.m[1][1] = u.y;
    out.m[1][2] = z.y;
    out.m[2][0] = x.z;
    out.m[2][1] = u.z;
    out.m[2][2] = z.z;
    // Moves the eye to the origin of view space.
    out.m[3][0] = -dot(x, eye);
    out.m[3][1] = -dot(u, eye);
    out.m[3][2] = -dot(z, eye);
    out.m[3][3] = 1.0f;
    return gfx::kOk;
}

void billboardMatrix(Matrix& out, float yaw, float pitch, float scaleX, float scaleY) {
    Matrix s;
    s.m[0][0] = scaleX;
    s.m[1][1] = scaleY;
    s.m[2][2] = 0.0f;
    s.m[3][3] = 1.0f;

    const float a = toRadians(-pitch);
    Matrix rx = identity();
    rx.m[1][1] = fcos(a);
    rx.m[1][2] = fsin(a);
    rx.m[2][1] = -fsin(a);
    rx.m[2][2] = fcos(a);

    const float b = toRadians(90.0f - yaw);
    Matrix ry = identity();
    ry.m[0][0] = fcos(b);
    ry.m[0][2] = -fsin(b);
    ry.m[2][0] = fsin(b);
    ry.m[2][2] = fcos(b);

    multiply(out, s, rx);
    multiply(out, out, ry);
}

}  // namespace math
