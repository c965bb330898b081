#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The big jack-o'-lantern figure of the pumpkin patch: Meshes/Pumkin.emd, its four clips
// Meshes/Pumkin1.esa (idle sway) .. Pumkin4.esa (laugh, look round, wave) and
// Texture/Pumkin_01.tga. Authored at its scene height (409.5) with its base at the bottom of its
// box, facing -z.
std::vector<ModelFile> pumpkinFiles();

}  // namespace assets::models
