#pragma once

#include "math/matrix.hpp"
#include "platform/gfx/device.hpp"

namespace math {

struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// Six planes, inside where a x + b y + c z + d >= 0, in the order right, left, bottom, top, far,
// near; not normalised, only their sign is used.
struct Frustum {
    Plane planes[6];
};

// The planes of view x projection as the device holds them now.
void buildFrustum(const gfx::Device& device, Frustum& out);
void frustumFromMatrix(const Matrix& viewProjection, Frustum& out);

// False when all eight points lie outside one plane; conservative otherwise.
bool boxInFrustum(const Vector3 (&points)[8], const Frustum& frustum);

}  // namespace math
