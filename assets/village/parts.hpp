#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/models/mesh.hpp"

// The village is assembled from parts: a mesh whose faces name their surface in Face::material,
// the file object it belongs to and how finely its light is baked.
namespace assets::village {

using models::Mesh;
using models::Vec2;
using models::Vec3;

// The pictures the village is painted with; the order is the texture table's.
enum Surface : std::uint32_t {
    kGrass,
    kMud,
    kPlanks,
    kShingles,
    kStone,
    kBark,
    kFirNeedles,
    kPumpkinSkin,
    kEmber,
    kIron,
    kHeadstone,
    kRock,
    kWindow,
    kDryGrass,
    kSoil,
    kMist,
    kSurfaceCount
};

// How a part's faces are laid out in the light maps: by the side each face turns to (boxes,
// rocks, walls), or by the part's own first coordinates scaled to its size (tubes, cones: every
// connected piece one chart).
enum class Charting { Projected, Unwrapped };

struct Part {
    std::string object;      // the file object the part joins ("Ground", "Hut", ...)
    Mesh mesh;               // Face::material holds a Surface
    float texelSize = 8.0f;  // world units per light-map texel
    // Non-zero: the part's second coordinates already fill a light map of its own of this size.
    int ownPageSize = 0;
    Charting charting = Charting::Projected;
};

// Surfaces that give off their own light keep their picture at full strength.
bool isSelfLit(Surface s);

std::vector<Part> groundParts();
std::vector<Part> hutParts();
std::vector<Part> fenceParts();
std::vector<Part> propParts();
std::vector<Part> treeParts();

// Every part of the environment, in file object order.
std::vector<Part> environmentParts();

}  // namespace assets::village
