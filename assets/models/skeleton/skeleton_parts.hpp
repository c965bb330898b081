#pragma once

#include <map>
#include <string>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"
#include "assets/models/mesh.hpp"
#include "assets/models/motion.hpp"
#include "assets/models/skeleton.hpp"

namespace assets::models {

namespace skel_atlas {
constexpr int kSize = 256;
constexpr AtlasRect kBone{0.0f, 0.0f, 1.0f, 0.5f};   // long bones and the skull, wrapped round
constexpr AtlasRect kRibs{0.0f, 0.5f, 0.5f, 0.75f};  // ribs and small bones, darker and worn
constexpr AtlasRect kWood{0.5f, 0.5f, 1.0f, 0.75f};  // the spade's handle
constexpr AtlasRect kIron{0.0f, 0.75f, 0.5f, 1.0f};  // the spade's blade, rusted
constexpr Vec2 kHollow{0.75f, 0.875f};               // eye sockets and the nose
}  // namespace skel_atlas

// A human rig (authored in centimetres, standing 175 tall, feet on y = 0).
Skeleton humanSkeleton();
// The bones bound to that rig at rest.
Mesh boneFigure(const Skeleton& rig);
// A spade standing on the ground with its grip at `grip`.
Mesh spade(Vec3 grip);

using Pose = std::map<std::string, BonePose>;
assets::Canvas skeletonTexture();

}  // namespace assets::models
