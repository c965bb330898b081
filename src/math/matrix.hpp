#pragma once

#include "math/vector.hpp"
#include "platform/gfx/types.hpp"

namespace math {

// Row-major, for row vectors: p' = p x M; A x B applies A first.
using Matrix = gfx::Matrix;

Matrix identity();

// out = a x b; out may be a or b.
void multiply(Matrix& out, const Matrix& a, const Matrix& b);

// p x M divided by the resulting w.
Vector3 transformCoord(const Vector3& p, const Matrix& m);
// v x the upper 3 x 3 of M, no translation.
Vector3 transformNormal(const Vector3& v, const Matrix& m);

// The inverse of a general 4 x 4 matrix. False, and `out` untouched, for a singular one.
bool inverse(Matrix& out, const Matrix& m, float* determinant = nullptr);

}  // namespace math
