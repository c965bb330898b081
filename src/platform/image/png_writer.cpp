/*
 * Writes pictures as PNG files through stb_image_write. RGBA pictures are passed on as they are,
 * while packed 32-bit pixels are first unpacked into a temporary byte buffer. Both refuse an empty
 * picture before touching the file.
 */
#include "platform/image/png_writer.hpp"

#include <stb_image_write.h>

namespace image {

bool writePng(const std::string& path, const Image& picture) {
    if (picture.empty()) {
        return false;
    }
    return stbi_write_png(path.c_str(), static_cast<int>(picture.width), static_cast<int>(picture.height), 4,
                          picture.rgba.data(), static_cast<int>(picture.width * 4)) != 0;
}

bool writePngArgb(const std::string& path, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint32_t>& argb, bool keepAlpha) {
    // A longer pixel array is accepted and its tail ignored; a shorter one would be read past its
    // end.
    if (width == 0 || height == 0 || argb.size() < std::size_t{width} * height) {
        return false;
    }
    const int channels = keepAlpha ? 4 : 3;
    std::vector<std::uint8_t> bytes(std::size_t{width} * height * channels);
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        const std::uint32_t p = argb[i];
        std::uint8_t* q = &bytes[i * channels];
        // Shifts make this independent of the machine's byte order: 0x80FF4020 gives FF, 40, 20
        // and, if kept, alpha 80.
        q[0] = static_cast<std::uint8_t>(p >> 16);
        q[1] = static_cast<std::uint8_t>(p >> 8);
        q[2] = static_cast<std::uint8_t>(p);
        if (keepAlpha) {
            q[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), channels,
                          bytes.data(), static_cast<int>(width * channels)) != 0;
}

}  // namespace image
