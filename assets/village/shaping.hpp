#pragma once

#include "assets/village/parts.hpp"

// Small shaping helpers the village's parts share.
namespace assets::village {

// First coordinates by box projection: each face takes the plane its normal faces most, so a
// picture repeats every `repeat` world units on walls, floors and rocks alike (v runs down).
Mesh& projectUv(Mesh& mesh, float repeat);

// A flat grid of nu x nv quads from `origin` along `across` and `up`, facing cross(across, up)
// reversed (so the corners run clockwise from the front); first coordinates 0..1 over the grid.
Mesh patch(Vec3 origin, Vec3 across, Vec3 up, int nu, int nv);

// A lumpy stone: a sphere flattened and pushed about by noise.
Mesh boulder(float radius, float flatten, std::uint32_t seed);

}  // namespace assets::village
