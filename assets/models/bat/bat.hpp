#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The bat of the map's flock: Meshes/bat.EMD, its wing beat Meshes/bat.ESA and Texture/Bat_01.tga.
// Authored at its scene size (15 high), facing -z, wings spread in a shallow V.
std::vector<ModelFile> batFiles();

}  // namespace assets::models
