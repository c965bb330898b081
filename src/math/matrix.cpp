/*
 * Does 4 x 4 matrix arithmetic for row vectors: a point multiplies from the left and the
 * translation sits in the last row. A product therefore applies its left factor first, which is
 * why view comes before projection when the two are combined.
 */
#include "math/matrix.hpp"

#include <cmath>

namespace math {

Matrix identity() {
    return Matrix::identity();
}

void multiply(Matrix& out, const Matrix& a, const Matrix& b) {
    // The product is built aside, so out may be the same matrix as a or b.
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    out = r;
}

Vector3 transformCoord(const Vector3& p, const Matrix& m) {
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // A point with w of zero has no finite projection, so its coordinates come back undivided.
    if (w == 0.0f) {
        return Vector3{x, y, z};
    }
    return Vector3{x / w, y / w, z / w};
}

// Leaves out the translation row and does not renormalise: a matrix that scales by 2 doubles the
// length.
Vector3 transformNormal(const Vector3& v, const Matrix& m) {
    return Vector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// On failure out keeps its old contents, though the determinant is still reported. src is copied
// first, so out may be src itself.
bool inverse(Matrix& out, const Matrix& src, float* determinant) {
    // Cofactor expansion in double precision over the 2 x 2 minors of the top and bottom rows.
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = src.m[i / 4][i % 4];
    }
    // s0 to s5 are minors of rows 0 and 1, c0 to c5 of rows 2 and 3, both over the column pairs
    // 01, 02, 03, 12, 13, 23. The determinant pairs minors with complementary columns, such as s0
    // with c5.
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant != nullptr) {
        *determinant = static_cast<float>(det);
    }
    // Only an exact zero or a non-finite value is refused; a nearly singular matrix still gets an
    // inverse, with very large entries.
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    const double k = 1.0 / det;
    // These are the adjugate's entries over the determinant. For a diagonal of 2, 2, 2, 1, c5 is 2
    // and the determinant 8, so the first entry is 2 * 2 / 8 = 0.5.
    const double r[16] = {
        (a[5] * c5 - a[6] * c4 + a[7] * c3) * k,     (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k,
        (a[13] * s5 - a[14] * s4 + a[15] * s3) * k,  (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k,
        (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k,    (a[0] * c5 - a[2] * c2 + a[3] * c1) * k,
        (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k, (a[8] * s5 - a[10] * s2 + a[11] * s1) * k,
        (a[4] * c4 - a[5] * c2 + a[7] * c0) * k,     (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k,
        (a[12] * s4 - a[13] * s2 + a[15] * s0) * k,  (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k,
        (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k,    (a[0] * c3 - a[1] * c1 + a[2] * c0) * k,
        (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k, (a[8] * s3 - a[9] * s1 + a[10] * s0) * k,
    };
    for (int i = 0; i < 16; ++i) {
        out.m[i / 4][i % 4] = static_cast<float>(r[i]);
    }
    return true;
}

}  // namespace math
