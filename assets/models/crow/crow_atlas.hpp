#pragma once

#include "assets/models/atlas.hpp"

namespace assets::models {

// Where each part of the crow finds its picture in the one texture Crow1_01.tga, in texture
// coordinates (v = 0 at the top). The painter and the mesh both read these.

namespace crow_atlas {
constexpr int kSize = 512;
// Small body feathers; tiles across u (it wraps round the body).
constexpr AtlasRect kBody{0.0f, 0.0f, 0.5f, 0.5f};
// Wing coverts: larger overlapping feathers, tiling across u as well.
constexpr AtlasRect kCoverts{0.5f, 0.0f, 1.0f, 0.25f};
// Fine head feathers.
constexpr AtlasRect kHead{0.5f, 0.25f, 0.75f, 0.5f};
constexpr AtlasRect kBeak{0.75f, 0.25f, 0.875f, 0.375f};
constexpr AtlasRect kMouth{0.875f, 0.25f, 1.0f, 0.3125f};
constexpr AtlasRect kEye{0.875f, 0.3125f, 1.0f, 0.4375f};
constexpr AtlasRect kScales{0.75f, 0.375f, 0.875f, 0.5f};
constexpr AtlasRect kClaw{0.875f, 0.4375f, 1.0f, 0.5f};
// One flight feather lying along u: the quill at u0, the tip at u1, the shaft at the middle of v.
// Everything outside the vane is transparent.
constexpr AtlasRect kFlightFeather{0.0f, 0.5f, 1.0f, 0.6875f};
constexpr AtlasRect kTailFeather{0.0f, 0.6875f, 1.0f, 0.875f};
// Soft contour feathers for ruffs and the edge of the wing shell, also with transparent edges.
constexpr AtlasRect kContour{0.0f, 0.875f, 0.5f, 1.0f};
}  // namespace crow_atlas

}  // namespace assets::models
