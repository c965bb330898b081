#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/image.hpp"

namespace image {

// Scales to exactly width x height with stb_image_resize's default filters (alpha-aware). A source
// that has that size already is handed back as it is, without a copy.
Image resize(Image source, std::uint32_t width, std::uint32_t height);

// The next level of a mip chain: half the size (never below 1), each pixel the box average of the
// pixels it covers.
Image halve(const Image& source);

// Levels 0..n-1: the source itself, then successive halvings; `levels` 0 means down to 1 x 1.
std::vector<Image> mipChain(Image source, std::uint32_t levels);

}  // namespace image
