#pragma once

#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

namespace pumpkin_atlas {
constexpr int kSize = 512;
constexpr AtlasRect kSkin{0.0f, 0.0f, 1.0f, 0.5f};  // the head, wrapped round; top at v0
constexpr AtlasRect kStem{0.0f, 0.5f, 0.25f, 0.625f};
constexpr AtlasRect kVine{0.25f, 0.5f, 0.5f, 0.75f};     // vines of the body and arms
constexpr AtlasRect kLeaf{0.5f, 0.5f, 1.0f, 0.75f};      // one leaf: stalk at u0, tip at u1
constexpr AtlasRect kLeafDark{0.5f, 0.75f, 1.0f, 1.0f};  // the same in shadow, for the lower ones
}  // namespace pumpkin_atlas

constexpr float kPumpkinHeight = 409.5f;
constexpr int kPumpkinRibs = 10;

// The head's outline, bottom to top (authored units), shared by the mesh and the painter.
const std::vector<ProfilePoint>& pumpkinHeadProfile();
// The head's radius factor at angle `a` round it: the ribs.
float pumpkinRibs(float a);

Skeleton pumpkinSkeleton();
Mesh pumpkinMesh(const Skeleton& rig);
std::vector<ClipFile> pumpkinClips(const Skeleton& rig);
assets::Canvas pumpkinTexture();

}  // namespace assets::models
