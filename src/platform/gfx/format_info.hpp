#pragma once

#include <cstdint>

#include "platform/gfx/types.hpp"

namespace gfx {

bool isDepthFormat(Format f);
bool isCompressedFormat(Format f);

// Bytes per pixel of an uncompressed colour or depth format; 0 for compressed or unknown ones.
std::uint32_t bytesPerPixel(Format f);

// Bytes from one row to the next in a level of the given width (for compressed formats: one row of
// 4 x 4 blocks), and the bytes of a whole level.
std::uint32_t rowPitch(Format f, std::uint32_t width);
std::uint32_t levelRows(Format f, std::uint32_t height);
std::uint32_t levelBytes(Format f, std::uint32_t width, std::uint32_t height);

// Levels of a full mip chain down to 1 x 1.
std::uint32_t fullMipCount(std::uint32_t width, std::uint32_t height);

// Width or height of mip level `level`, never below 1.
constexpr std::uint32_t mipExtent(std::uint32_t size, std::uint32_t level) {
    const std::uint32_t s = level >= 32 ? 0 : (size >> level);
    return s == 0 ? 1 : s;
}

}  // namespace gfx
