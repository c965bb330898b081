#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image/image.hpp"

namespace image {

enum class FileKind { Unknown, Jpeg, Png, Bmp, Tga };

// What the first bytes say. TGA has no signature: anything else that stb_image reads as a TGA is one.
FileKind sniff(const std::uint8_t* bytes, std::size_t size);

// JPEG through libjpeg-turbo; TGA (with alpha), BMP and PNG through stb_image. Returns false and
// leaves `out` empty for bytes that are not a complete picture of a supported kind, or too large.
bool decode(const std::uint8_t* bytes, std::size_t size, Image& out);
bool decodeJpeg(const std::uint8_t* bytes, std::size_t size, Image& out);
bool decodeWithStb(const std::uint8_t* bytes, std::size_t size, Image& out);
// Whether the bytes hold every pixel their TGA header promises (stb_image fills a cut-off
// picture with transparent black instead of failing, as it does for a cut-off JPEG).
bool tgaComplete(const std::uint8_t* bytes, std::size_t size);

}  // namespace image
