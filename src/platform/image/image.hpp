#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// A decoded picture: rows top first, four bytes per pixel in the order red, green, blue, alpha.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool hasAlpha = false;  // the file carried an alpha channel
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) { return &rgba[(std::size_t{y} * width + x) * 4]; }
    const std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) const {
        return &rgba[(std::size_t{y} * width + x) * 4];
    }
};

// Pictures larger than this in either direction are refused rather than allocated.
constexpr std::uint32_t kMaxDimension = 8192;
constexpr std::uint64_t kMaxPixels = 16ull * 1024 * 1024;

}  // namespace image
