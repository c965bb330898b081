#pragma once

#include <vector>

#include "assets/models/model_files.hpp"

namespace assets::models {

// The four posed skeletons of the graveyard corner: Meshes/Skel1.emd (slumped against a stone),
// Skel2.emd (leaning on a spade), Skel3.emd (skull tilted, beckoning), Skel4.emd (peering under
// its hand), all sharing Texture/Skel_01.tga. Static meshes, feet (or seat) at the bottom of
// their boxes, facing -z.
std::vector<ModelFile> skeletonFiles();

}  // namespace assets::models
