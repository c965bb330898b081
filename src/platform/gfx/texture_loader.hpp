#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/device.hpp"

namespace image {
struct Image;
}

namespace gfx {

// Size and format arguments that mean "as the file has it".
constexpr std::uint32_t kFromFile = 0;
constexpr std::uint32_t kDefault = 0xFFFFFFFFu;

struct ImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Format format = Format::Unknown;
};

// Makes a texture from the bytes of an image file (JPEG, TGA, BMP, PNG): decodes it, scales it to
// width x height (0 or kDefault: the image's own size, limited to what the device takes), converts it
// to `format` (Unknown: A8R8G8B8 when the image has alpha, else X8R8G8B8; DXT formats are compressed
// here) and fills `mipLevels` levels (0 or kDefault: the full chain). A `colorKey` other than 0 turns
// pixels of exactly that colour into transparent black. Results: kOk, kErrInvalidData for bytes that
// are no picture, or the device's failure from creating the texture.
Result createTextureFromFileInMemoryEx(Device& device, const void* data, std::size_t size,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                       std::uint32_t usage, Format format, Pool pool, std::uint32_t filter,
                                       std::uint32_t mipFilter, Color colorKey, ImageInfo* info,
                                       TexturePtr& out);

// Converts one level (rows top first, RGBA bytes) into a locked level of `format`. False for formats
// it cannot write.
bool packLevel(const image::Image& level, Format format, const LockedRect& target);

}  // namespace gfx
