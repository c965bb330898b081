#pragma once

#include "assets/models/mesh.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

// The crow in its rest pose, every vertex bound to the bones of crowSkeleton(), all faces on
// material 0 (the one texture, see crow_atlas.hpp).
Mesh crowMesh(const Skeleton& rig);

}  // namespace assets::models
