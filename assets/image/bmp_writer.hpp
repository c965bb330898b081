#pragma once

#include <cstdint>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets {

// Windows bitmap, 24 bits, bottom-up rows padded to four bytes; alpha composited over black.
std::vector<std::uint8_t> encodeBmp24(const Canvas& canvas);

// Windows bitmap, 32 bits BGRA with a version-4 header whose bit fields name the alpha channel,
// which is how SDL and GdkPixbuf learn that the fourth byte is alpha.
std::vector<std::uint8_t> encodeBmp32(const Canvas& canvas);

}  // namespace assets
