#pragma once

#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

namespace bat_atlas {
constexpr int kSize = 256;
constexpr AtlasRect kFur{0.0f, 0.0f, 0.5f, 0.5f};       // body and head, wrapped round
constexpr AtlasRect kEar{0.5f, 0.0f, 0.75f, 0.25f};     // inside of the ears
constexpr AtlasRect kFace{0.75f, 0.0f, 1.0f, 0.25f};    // snout, with the eyes at the middle
constexpr AtlasRect kMembrane{0.0f, 0.5f, 1.0f, 1.0f};  // body side at u0, tip at u1; leading edge v0
}  // namespace bat_atlas

constexpr float kBatHeight = 15.0f;

Skeleton batSkeleton();
Mesh batMesh(const Skeleton& rig);
ClipFile batWingBeat(const Skeleton& rig);
assets::Canvas batTexture();

}  // namespace assets::models
