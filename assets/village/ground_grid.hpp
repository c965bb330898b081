#pragma once

#include <vector>

#include "assets/village/charts.hpp"

namespace assets::village {

// The ground's light map: one picture of its own over the whole grid.
inline constexpr int kGroundPageSize = 1024;

// Coordinates from `min` to `max` (both included): `fine` apart inside [coreMin, coreMax],
// `coarse` apart outside, so detail sits where the camera goes.
std::vector<float> gridAxis(float min, float max, float coreMin, float coreMax, float fine, float coarse);

// The ground: a grid over the whole square following groundHeight, dense over the village core,
// with a skirt down to the bottom of the box at its border. Its second coordinates fill the
// ground's own light map.
Mesh groundGrid();

}  // namespace assets::village
