#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/image.hpp"

namespace image {

enum class DxtKind { Dxt1, Dxt3, Dxt5 };

// S3TC blocks of a picture (rows of 4 x 4 blocks, top first; edges padded by repeating the last
// row and column), as a GPU reads them: 8 bytes per block for DXT1, 16 for DXT3 and DXT5.
std::vector<std::uint8_t> encodeDxt(const Image& picture, DxtKind kind);

}  // namespace image
