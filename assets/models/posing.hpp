#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/models/mesh.hpp"
#include "assets/models/motion.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

// Each bone's frame in model space for local turns given by bone name (others at rest), the
// same composition motions use: a child turns with its parent.
std::vector<Rigid> poseFrames(const Skeleton& rig, const std::map<std::string, BonePose>& local);

// A bound mesh moved into the pose `frames` (from poseFrames or Motion::pose), weights dropped:
// a posed figure that ships as a static mesh.
Mesh posedMesh(const Mesh& bound, const Skeleton& rig, const std::vector<Rigid>& frames);

}  // namespace assets::models
