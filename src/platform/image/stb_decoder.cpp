/*
 * Recognises a picture's kind from its bytes and sends it to the matching decoder. decode relies
 * on sniff for the choice, hands JPEG to its own decoder, and lets a TGA through only after its
 * length has been checked. On failure the output is left empty.
 */
#include <cstring>
#include <limits>
#include <memory>

#include <stb_image.h>

#include "platform/image/decode.hpp"

namespace image {

bool decodeWithStb(const std::uint8_t* bytes, std::size_t size, Image& out) {
    out = Image{};
    // stb_image takes the length as an int, so larger buffers are refused before the cast.
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads only the header, so an oversized picture is refused before memory for its pixels is
    // allocated.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<std::uint32_t>(w) > kMaxDimension || static_cast<std::uint32_t>(h) > kMaxDimension ||
        std::uint64_t(w) * std::uint64_t(h) > kMaxPixels) {
        return false;
    }
    // The 4 forces RGBA output, yet `channels` still receives the file's own count, which hasAlpha
    // needs: 2 is grey with alpha, 4 is RGBA.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        return false;
    }
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.hasAlpha = channels == 2 || channels == 4;
    out.rgba.assign(pixels.get(), pixels.get() + std::size_t{out.width} * out.height * 4);
    return true;
}

FileKind sniff(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 3) {
        return FileKind::Unknown;
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return FileKind::Jpeg;
    }
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
        return FileKind::Png;
    }
    if (bytes[0] == 'B' && bytes[1] == 'M') {
        return FileKind::Bmp;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Must stay after the signature tests: stb_image also accepts PNG and BMP, which would then be
    // taken for TGA.
    if (size <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
        stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        return FileKind::Tga;
    }
    return FileKind::Unknown;
}

bool decode(const std::uint8_t* bytes, std::size_t size, Image& out) {
    switch (sniff(bytes, size)) {
        case FileKind::Jpeg:
            return decodeJpeg(bytes, size, out);
        case FileKind::Tga:
            if (!tgaComplete(bytes, size)) {
                break;
            }
            return decodeWithStb(bytes, size, out);
        case FileKind::Png:
        case FileKind::Bmp:
            return decodeWithStb(bytes, size, out);
        case FileKind::Unknown:
            break;
    }
    out = Image{};
    return false;
}

}  // namespace image
