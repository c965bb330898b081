#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The witch on her broomstick: Meshes/witch.EMD (rigid, no motion) and Texture/Witch_01.tga.
// Authored at its scene height (644.9), flying towards -z with hat, hair and cloak streaming
// back.
std::vector<ModelFile> witchFiles();

}  // namespace assets::models
