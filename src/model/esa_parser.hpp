#pragma once

#include <cstdint>
#include <span>

#include "model/animation_data.hpp"

namespace model {

// Reads an ESA image holding one track per bone of a mesh with `boneCount` bones. False for a
// wrong magic or version, a key interval of 0, a key list with fewer than two keys, or an image
// that ends before all tracks are read. Bytes past the last track are left alone.
bool parseEsa(std::span<const std::uint8_t> image, std::size_t boneCount, ModelAnimation& out);

}  // namespace model
