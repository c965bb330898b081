#pragma once

#include <vector>

#include "assets/models/authoring_math.hpp"

namespace assets::models {

// A cross-section of a body that lies in the mirror plane: centre (0, y, z), half width across x,
// half height across the body's own up direction, which follows the centre line. A half width of
// 0 makes a pole.
struct BodyRing {
    float y, z, halfWidth, halfHeight;
};

// Elliptic rings perpendicular to the centre line through the sections; `points` per ring, the
// first at +x. Feed them to loft().
std::vector<std::vector<Vec3>> sectionRings(const std::vector<BodyRing>& sections, int points);

}  // namespace assets::models
