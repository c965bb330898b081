#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The two sheet ghosts of the map: Meshes/ghost1.EMD with Meshes/Ghost1.ESA and
// Texture/Ghost1_01.tga, and the taller, hooded Meshes/ghost2.EMD with Meshes/Ghost2.ESA and
// Texture/Ghost2_01.tga. Each is authored at its scene height, facing -z.
std::vector<ModelFile> ghostFiles();

}  // namespace assets::models
