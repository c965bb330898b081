#pragma once

#include <string>

#include "assets/models/mesh.hpp"

namespace assets::models {

// Paired parts are shaped on the left (+x, sx = 1) and mirrored for the right (sx = -1) before
// they are bound, so that weights measured by distance see the bones of their own side.
inline Mesh& onSide(Mesh& m, float sx) {
    if (sx < 0) {
        m.mirror({1, 0, 0});
    }
    return m;
}

// "arm" -> "arm_l" on the left, "arm_r" on the right: the rig's names for paired bones.
inline std::string sided(const char* name, float sx) {
    return std::string(name) + (sx > 0 ? "_l" : "_r");
}

}  // namespace assets::models
