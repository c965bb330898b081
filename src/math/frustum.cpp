/*
 * Takes the six view planes from a combined view and projection matrix and tests boxes against
 * them. The planes describe the transforms held at the time of the call, so they have to be
 * rebuilt when the camera changes.
 */
#include "math/frustum.hpp"

namespace math {

void frustumFromMatrix(const Matrix& m, Frustum& out) {
    // Points are row vectors, so a column dotted with (x, y, z, 1) gives one clip coordinate.
    auto column = [&m](int c) { return Plane{m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; };
    const Plane c1 = column(0);
    const Plane c2 = column(1);
    const Plane c3 = column(2);
    const Plane c4 = column(3);
    auto plus = [](const Plane& p, const Plane& q) {
        return Plane{p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d};
    };
    auto minus = [](const Plane& p, const Plane& q) {
        return Plane{p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d};
    };
    // x <= w becomes w - x >= 0, hence column 4 minus column 1; the other planes follow the same
    // way from -w <= x, y, z <= w.
    out.planes[0] = minus(c4, c1);
    out.planes[1] = plus(c4, c1);
    out.planes[2] = plus(c4, c2);
    out.planes[3] = minus(c4, c2);
    out.planes[4] = minus(c4, c3);
    out.planes[5] = plus(c4, c3);
}

void buildFrustum(const gfx::Device& device, Frustum& out) {
    Matrix view = identity();
    Matrix projection = identity();
    device.getTransform(gfx::TransformType::View, view);
    device.getTransform(gfx::TransformType::Projection, projection);
    Matrix m;
    multiply(m, view, projection);
    frustumFromMatrix(m, out);
}

bool boxInFrustum(const Vector3 (&points)[8], const Frustum& frustum) {
    for (const Plane& p : frustum.planes) {
        bool allOutside = true;
        for (const Vector3& v : points) {
            // A point exactly on a plane counts as inside.
            if (!(p.a * v.x + p.b * v.y + p.c * v.z + p.d < 0.0f)) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) {
            return false;
        }
    }
    // A box beyond a corner of the view can still get here if no single plane has all its points
    // outside.
    return true;
}

}  // namespace math
