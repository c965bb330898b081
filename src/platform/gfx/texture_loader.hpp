#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A picture made ready for a texture without the device: decoded, keyed, scaled, its mip chain
// built and every level packed into the target format. Made on any thread; only the upload needs
// the device's.
struct PreparedTexture {
    Result result = kErrInvalidData;  // kOk, or why it could not be prepared
    ImageInfo info;                   // the file's own size and format
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t levelCount = 0;  // asked of the device: 0 for the full chain
    Format format = Format::Unknown;
    std::vector<std::vector<std::uint8_t>> levels;  // packed rows, no padding between them
};

// The device-free half of createTextureFromFileInMemoryEx; `caps` limits the size.
PreparedTexture prepareTextureFromFileInMemory(const void* data, std::size_t size, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t mipLevels, Format format,
                                               Color colorKey, const Caps& caps);

// The device's half: creates the texture and copies the prepared levels into it.
Result uploadPreparedTexture(Device& device, const PreparedTexture& prepared, std::uint32_t usage, Pool pool,
                             TexturePtr& out);

// Converts one level (rows top first, RGBA bytes) into a locked level of `format`. False for formats
// it cannot write.
bool packLevel(const image::Image& level, Format format, const LockedRect& target);

}  // namespace gfx
