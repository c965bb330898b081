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

// The left wing's plan. The membrane spans from the arm (the leading edge, body to tip) back to a
// trailing edge scalloped between the tips of the fingers that fan out from the wrist; one grid row
// per trailing point, so row i lies at u = i / (points - 1) of the membrane's picture.
struct BatWingPlan {
    std::vector<Vec3> leading;
    std::vector<Vec3> trailing;
    float wrist;                    // where the wrist lies along the picture's u
    std::vector<float> fingerTips;  // where each finger meets the trailing edge, along u
};
const BatWingPlan& batWingPlan();

Skeleton batSkeleton();
Mesh batMesh(const Skeleton& rig);
ClipFile batWingBeat(const Skeleton& rig);
assets::Canvas batTexture();

}  // namespace assets::models
