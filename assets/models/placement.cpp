/*
 * Centres a mesh at a wanted height and applies the same placement to its rig.
 */
#include "assets/models/placement.hpp"

#include <string>

namespace assets::models {

Placement fitPlacement(const Mesh& m, float height) {
    const Mesh::Bounds b = m.bounds();
    // For y from 0 to 230 and height 115, the y offset is -115 and the scale 0.5.
    return {(b.min + b.max) * -0.5f, height / (b.max.y - b.min.y)};
}

Mesh& place(Mesh& m, const Placement& p) {
    return m.translate(p.offset).scale(p.scale);
}

Skeleton placed(const Skeleton& rig, const Placement& p) {
    Skeleton out;
    for (const Bone& b : rig.bones()) {
        const std::string parent =
            b.parent < 0 ? std::string() : rig.bones()[static_cast<std::size_t>(b.parent)].name;
        out.add(b.name, parent, p(b.head), p(b.tail), b.radius * p.scale);
    }
    return out;
}

}  // namespace assets::models
