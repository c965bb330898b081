#pragma once

#include <vector>

#include "assets/models/atlas.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

// Points along a polyline at even steps of its length, `count` of them, ends included.
std::vector<Vec3> resample(const std::vector<Vec3>& line, int count);

// A thin sheet (a membrane, a cloak) over a grid of points, rows[i][j], seen from both sides: its
// front faces up (+y). The rectangle spans the grid: rows run along u when `rowsAlongU`, else
// along v.
Mesh gridSheet(const std::vector<std::vector<Vec3>>& rows, const AtlasRect& rect, bool rowsAlongU);

}  // namespace assets::models
