#pragma once

#include <cstdint>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets {

// 8-bit RGBA PNG with no time or text chunks, for looking at what we made. Empty on failure.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);

}  // namespace assets
