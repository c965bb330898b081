#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// Everything the crow ships with: Meshes/Crow.emd, Meshes/Crow1.esa ... Crow5.esa and
// Texture/Crow1_01.tga. The same bytes on every run.
std::vector<ModelFile> crowFiles();

}  // namespace assets::models
