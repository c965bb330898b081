#pragma once

#include <string>
#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/creature_files.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

namespace ghost_atlas {
constexpr int kSize = 256;
constexpr AtlasRect kSheet{0.0f, 0.0f, 1.0f, 0.75f};  // the body, wrapped round; the top at v0
// The sheet's inside, seen through it: the same sheet with no face, so that from behind the
// ghost shows the back of its head and not its eyes through it.
constexpr AtlasRect kInside{0.0f, 0.75f, 0.5f, 1.0f};
constexpr AtlasRect kSleeve{0.5f, 0.75f, 1.0f, 1.0f};  // the arms
}  // namespace ghost_atlas

constexpr int kHemBones = 4;

// What makes one ghost differ from the other.
struct GhostStyle {
    std::string name;     // "ghost1": the files are Meshes/<name>.EMD, Meshes/<Name>.ESA
    std::string clip;     // "Meshes/Ghost1.ESA"
    std::string texture;  // "Ghost1_01.tga"
    float height;
    std::vector<ProfilePoint> profile;                  // bottom (the hem) to top, authored units
    float eyeY, eyeAngle, eyeWidth, eyeHeight, mouthY;  // on the face, from the front (-z)
    Vec3 shoulder, elbow, hand;                         // the left arm's path
    int tatters;                                        // points round the hem
    float tatterDepth;
    std::uint32_t seed;
    std::uint32_t duration, interval;  // the ripple loop
};

const GhostStyle& ghostStyle(int which);  // 0 or 1

Skeleton ghostSkeleton(const GhostStyle& style);
Mesh ghostMesh(const GhostStyle& style, const Skeleton& rig);
ClipFile ghostRipple(const GhostStyle& style, const Skeleton& rig);
assets::Canvas ghostTexture(const GhostStyle& style);

}  // namespace assets::models
