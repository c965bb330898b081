#pragma once

#include "math/matrix.hpp"
#include "platform/gfx/types.hpp"

namespace math {

// Left-handed view matrix from eye, target and up. gfx::kInvalidArgument, with `out` the identity,
// when the eye sits on the target or no up direction can be found.
gfx::Result lookAtMatrix(Matrix& out, const Vector3& eye, const Vector3& target, const Vector3& up);

// Camera-facing matrix for particles: S x Rx(-pitch) x Ry(90 - yaw), with S = diag(scaleX, scaleY, 0, 1).
void billboardMatrix(Matrix& out, float yaw, float pitch, float scaleX, float scaleY);

}  // namespace math
