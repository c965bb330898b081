#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The witch on her broomstick: Meshes/witch.EMD (rigid, no motion) and Texture/Witch_01.tga.
// The rider is about 2 m long and sits at the centre of her fixed box (644.9 tall), which two
// clear slivers above and below her stretch to its height.
std::vector<ModelFile> witchFiles();

}  // namespace assets::models
