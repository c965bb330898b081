#pragma once

// Small independent readers for the tests: libjpeg and SDL decode what our writers wrote.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_checks {

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    bool progressive = false;
    std::vector<std::uint8_t> pixels;  // rows top first, `channels` bytes per pixel
    std::uint8_t at(int x, int y, int c) const {
        return pixels[(static_cast<std::size_t>(y) * width + x) * channels + c];
    }
};

// Decodes a JPEG with libjpeg into RGB; width 0 when it cannot.
Decoded decodeJpeg(const std::vector<std::uint8_t>& bytes);

// Decodes a BMP with SDL_LoadBMP_RW into RGBA; `bitsPerPixel` and `hasAlpha` say what SDL saw.
struct BmpInfo {
    Decoded image;
    int bitsPerPixel = 0;
    bool hasAlpha = false;
};
BmpInfo decodeBmp(const std::vector<std::uint8_t>& bytes);

std::vector<std::uint8_t> readFile(const std::string& path);

}  // namespace asset_checks
