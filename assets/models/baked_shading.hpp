#pragma once

#include "assets/models/atlas.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

// For meshes drawn unlit: each corner's coordinates pick a place along a ramp painted across `ramp`
// (u0 in shadow, u1 in full light, at the middle of v) by how much its smoothed normal faces
// `towardLight`, so the texture carries soft light and shade with no lighting at draw time.
// `ambient` is the ramp position of a surface facing away from the light.
Mesh& shadeAlongRamp(Mesh& m, const AtlasRect& ramp, Vec3 towardLight, float ambient = 0.15f);

}  // namespace assets::models
