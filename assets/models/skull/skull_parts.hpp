#pragma once

#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/placement.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

namespace skull_atlas {
constexpr int kSize = 512;
constexpr AtlasRect kBone{0.0f, 0.0f, 1.0f, 0.5f};      // the cranium, wrapped round
constexpr AtlasRect kJaw{0.0f, 0.5f, 0.5f, 0.75f};      // the mandible, along its length
constexpr AtlasRect kTeeth{0.0f, 0.75f, 1.0f, 0.875f};  // a row of teeth: gum at v0, tips at v1
}  // namespace skull_atlas

constexpr float kSkullHeight = 35.6f;
constexpr int kCraniumSegments = 24;
constexpr int kCraniumRings = 15;
constexpr float kSocketRadius = 3.9f;
constexpr float kNoseY = -5.0f;  // the nasal hollow's middle, from the box centre

// The cranium's surface: a point of the unit sphere (as the sphere primitive lays out its
// coordinates) to the authored shape, before placing.
Vec3 craniumShape(Vec3 unitSpherePoint);
// Where the authored skull is moved to be centred at the scene's height.
Placement skullPlacement();

// Two bones: the cranium (root) and the jaw hinged below and behind the cheekbones, as authored.
Skeleton skullSkeleton();
// The skull bound to `rig` as authored (before placing).
Mesh skullMesh(const Skeleton& rig);
// Hollows the eye sockets and the nose into the placed skull.
void hollowFace(Mesh& placedSkull);
// skull1..3: three chatters, each a loop that moves the jaw only.
std::vector<ClipFile> skullClips(const Skeleton& rig);
assets::Canvas skullTexture();

}  // namespace assets::models
