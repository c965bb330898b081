#pragma once

#include <cstdint>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets {

// Uncompressed true-colour Targa, 32 bits BGRA with 8 alpha bits, rows stored top first (the
// descriptor's origin bit says so).
std::vector<std::uint8_t> encodeTga32(const Canvas& canvas);

}  // namespace assets
