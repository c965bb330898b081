#pragma once

#include <cstdint>
#include <span>

#include "model/mesh_data.hpp"

namespace model {

// Reads a whole EMD image into `out`. False for anything but a complete, consistent image: wrong
// magic or version, counts beyond the bytes left, a bone, material, vertex, normal or coordinate
// index out of range, a group with fewer coordinate sets than its corners' vertices have lists
// (up to two), or an object beyond 65535 drawing vertices. Bytes past the last object are left
// alone; `bytesRead` tells where the objects ended.
bool parseEmd(std::span<const std::uint8_t> image, MeshData& out);

// Ends in 'A', 'a', 's' or 'S': the TGA and similar names whose pictures carry alpha.
bool isAlphaTextureName(const std::string& name);

}  // namespace model
