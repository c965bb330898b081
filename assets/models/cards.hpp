#pragma once

#include <cstdint>

#include "assets/models/atlas.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

// A flat card from root to tip, `width` across, its front facing `outward` and bending `sag`
// towards the back at the tip; the whole rectangle spans it (root at u0, tip at u1), so the
// picture's alpha gives it its outline: feathers, leaves, rags. Seen from both sides; the front
// faces carry `frontBit`, the back faces `backBit`.
Mesh featherCard(Vec3 root, Vec3 tip, float width, Vec3 outward, float sag, const AtlasRect& rect,
                 std::uint32_t frontBit = 1, std::uint32_t backBit = 2);

}  // namespace assets::models
