/*
 * Turns an axis of any nonzero length and an angle into a rotation quaternion.
 */
#include "assets/models/authoring_math.hpp"

#include <cmath>

namespace assets::models {

Quat axisAngle(Vec3 axis, float degrees) {
    const Vec3 a = normalize(axis);
    // Halved because rotate() doubles the angle: 90 degrees about z gives (0, 0, 0.707, 0.707).
    const float h = radians(degrees) * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

}  // namespace assets::models
