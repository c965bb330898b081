#pragma once

#include "assets/models/skeleton.hpp"

namespace assets::models {

// The crow stands on its toes at y = 0 and faces -z; its left side is +x. Units are centimetres
// (the scene scales the mesh to its own height). Bone names with _l / _r come in mirrored pairs.
Skeleton crowSkeleton();

}  // namespace assets::models
