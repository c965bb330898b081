/*
 * Builds a frame's view frustum from its eye, yaw and pitch, and puts points and boxes through one
 * eight-corner test against it.
 */
#include "shot_view.hpp"

#include <cmath>

#include "math/view_matrices.hpp"
#include "render/device_state.hpp"

namespace scene_data_test {

math::Vector3 forward(float yawDegrees, float pitchDegrees) {
    const float y = yawDegrees * 0.017453292f, p = pitchDegrees * 0.017453292f;
    return {std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y)};
}

math::Frustum frameFrustum(const Frame& f) {
    math::Matrix view;
    // Pitch must stay short of 90 degrees either way, or the view direction lines up with this up
    // vector.
    math::lookAtMatrix(view, f.eye, math::add(f.eye, forward(f.yaw, f.pitch)), {0.0f, 1.0f, 0.0f});
    math::Matrix viewProjection;
    math::multiply(viewProjection, view, render::sceneProjection());
    math::Frustum frustum;
    math::frustumFromMatrix(viewProjection, frustum);
    return frustum;
}

math::Frustum withoutFarPlane(math::Frustum view) {
    // The plane equation gives 1 for every point, but the normal has zero length, so code dividing
    // by that length must skip plane 4.
    view.planes[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // always inside
    return view;
}

bool pointInView(const math::Frustum& view, const math::Vector3& p) {
    const math::Vector3 corners[8] = {p, p, p, p, p, p, p, p};
    return math::boxInFrustum(corners, view);
}

bool boxInView(const math::Frustum& view, const math::Vector3& lo, const math::Vector3& hi) {
    math::Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose hi on x, y and z: i = 5 gives hi.x, lo.y, hi.z.
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    return math::boxInFrustum(corners, view);
}

}  // namespace scene_data_test
