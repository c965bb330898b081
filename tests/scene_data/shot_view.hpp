#pragma once

#include "math/frustum.hpp"
#include "track_walk.hpp"

namespace scene_data_test {

// The view the scene builds for a frame: the look-at along yaw and pitch, the scene's projection,
// and the frustum planes taken from the two (without the explosion's shake).
math::Frustum frameFrustum(const Frame& f);

// A point inside the frustum, near and far plane included.
bool pointInView(const math::Frustum& view, const math::Vector3& p);

// The eight corners of a box through the scene's own box test.
bool boxInView(const math::Frustum& view, const math::Vector3& lo, const math::Vector3& hi);

// The same frustum without its far plane: what the far pass shows of a flyer beyond 900.
math::Frustum withoutFarPlane(math::Frustum view);

// The unit direction of a yaw and a pitch in degrees.
math::Vector3 forward(float yawDegrees, float pitchDegrees);

}  // namespace scene_data_test
