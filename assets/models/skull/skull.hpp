#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The flaming skull of the map: Meshes/skull.EMD, its three jaw chatters Meshes/skull1.ESA ..
// skull3.ESA and Texture/Skull_01.tga. Authored at its scene size (35.6 high, box centred on the
// origin), facing -z, with its eye sockets where the scene sets the eye glows.
std::vector<ModelFile> skullFiles();

}  // namespace assets::models
