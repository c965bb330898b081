#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image.hpp"

namespace image {

// PNG through stb_image_write, rows top first, with alpha. False when the file cannot be written.
bool writePng(const std::string& path, const Image& picture);

// The same for a device's 0xAARRGGBB pixels; `keepAlpha` false writes opaque RGB.
bool writePngArgb(const std::string& path, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint32_t>& argb, bool keepAlpha);

}  // namespace image
