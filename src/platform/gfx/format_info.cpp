/*
 * Sorts pixel formats into depth and compressed ones and works out the memory a picture takes.
 * rowPitch and levelRows count pixels for plain formats and 4 x 4 blocks for compressed ones, and
 * levelBytes is their product. A format in none of the switches counts as uncompressed with 0
 * bytes per pixel, so its pitch and level size are 0 too.
 */
#include "platform/gfx/format_info.hpp"

namespace gfx {

bool isDepthFormat(Format f) {
    switch (f) {
        case Format::D16Lockable:
        case Format::D32:
        case Format::D15S1:
        case Format::D24S8:
        case Format::D24X8:
        case Format::D24X4S4:
        case Format::D16:
            return true;
        default:
            return false;
    }
}

bool isCompressedFormat(Format f) {
    switch (f) {
        case Format::Dxt1:
        case Format::Dxt2:
        case Format::Dxt3:
        case Format::Dxt4:
        case Format::Dxt5:
            return true;
        default:
            return false;
    }
}

std::uint32_t bytesPerPixel(Format f) {
    switch (f) {
        case Format::R8G8B8:
            return 3;
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::D32:
        case Format::D24S8:
        case Format::D24X8:
        case Format::D24X4S4:
            return 4;
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::D16Lockable:
        case Format::D15S1:
        case Format::D16:
            return 2;
        case Format::A8:
            return 1;
        default:
            return 0;
    }
}

static std::uint32_t blockBytes(Format f) {
    return f == Format::Dxt1 ? 8u : 16u;
}

std::uint32_t rowPitch(Format f, std::uint32_t width) {
    if (isCompressedFormat(f)) {
        // Rounds up to whole blocks: a Dxt1 row 5 pixels wide takes (5 + 3) / 4 = 2 blocks, 16
        // bytes, and a row 1 pixel wide still takes one block.
        return ((width + 3) / 4) * blockBytes(f);
    }
    return width * bytesPerPixel(f);
}

std::uint32_t levelRows(Format f, std::uint32_t height) {
    return isCompressedFormat(f) ? (height + 3) / 4 : height;
}

std::uint32_t levelBytes(Format f, std::uint32_t width, std::uint32_t height) {
    return rowPitch(f, width) * levelRows(f, height);
}

std::uint32_t fullMipCount(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    // The longer side decides: 256 x 64 halves eight times to reach 1, which gives 9 levels. A
    // size of 0 skips the loop and gives 1.
    std::uint32_t size = width > height ? width : height;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

}  // namespace gfx
