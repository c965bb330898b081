#pragma once

#include "assets/models/authoring_math.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

// A move then a uniform scale: p' = (p + offset) * scale. Creatures are authored where it is
// convenient and then placed so that their box is centred on the origin at their scene height,
// mesh and rig alike (a joint must stay where its limb is).
struct Placement {
    Vec3 offset;
    float scale = 1;
    Vec3 operator()(Vec3 p) const { return (p + offset) * scale; }
};

// The placement that centres the box of `m` on the origin with a y extent of `height`.
Placement fitPlacement(const Mesh& m, float height);

Mesh& place(Mesh& m, const Placement& p);
// The same rig with every head and tail placed and radii scaled.
Skeleton placed(const Skeleton& rig, const Placement& p);

}  // namespace assets::models
