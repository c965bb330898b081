/*
 * Scales RGBA pictures, either to a given size through stb_image_resize or by halving with a box
 * average of its own. mipChain builds its levels by calling halve on the level before. Empty
 * pictures give empty results.
 */
#include "platform/image/resample.hpp"

#include <stb_image_resize.h>

namespace image {

Image resize(Image source, std::uint32_t width, std::uint32_t height) {
    Image out;
    if (source.empty() || width == 0 || height == 0) {
        return out;
    }
    if (width == source.width && height == source.height) {
        return source;
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = source.hasAlpha;
    out.rgba.resize(std::size_t{width} * height * 4);
    // The strides of 0 mean tightly packed rows. Of the 4 channels number 3 is alpha, and with no
    // flags set colours are weighted by it, so transparent pixels do not bleed into their
    // neighbours. The linear colour space filters the bytes as they are, without sRGB conversion.
    stbir_resize_uint8_generic(source.rgba.data(), static_cast<int>(source.width),
                               static_cast<int>(source.height), 0, out.rgba.data(), static_cast<int>(width),
                               static_cast<int>(height), 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

Image halve(const Image& source) {
    Image out;
    if (source.empty()) {
        return out;
    }
    // Odd sizes round down: a width of 5 gives 2, and the fifth column is never read.
    out.width = source.width > 1 ? source.width / 2 : 1;
    out.height = source.height > 1 ? source.height / 2 : 1;
    out.hasAlpha = source.hasAlpha;
    out.rgba.resize(std::size_t{out.width} * out.height * 4);
    // A side of 1 pixel has no second row or column to average, so the step there is 1.
    const std::uint32_t sx = source.width > 1 ? 2 : 1;
    const std::uint32_t sy = source.height > 1 ? 2 : 1;
    if (sx == 2 && sy == 2) {
        // The common case, two rows of two pixels to each: straight along the rows.
        const std::size_t inRow = std::size_t{source.width} * 4;
        for (std::uint32_t y = 0; y < out.height; ++y) {
            const std::uint8_t* a = &source.rgba[std::size_t{2 * y} * inRow];
            const std::uint8_t* b = a + inRow;
            std::uint8_t* q = out.pixel(0, y);
            for (std::uint32_t x = 0; x < out.width; ++x, a += 8, b += 8, q += 4) {
                for (int c = 0; c < 4; ++c) {
                    // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11
                    // where 43 / 4 would give 10.
                    q[c] = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2u) / 4u);
                }
            }
        }
        return out;
    }
    // Reached only when a side is 1 pixel, so each box holds one or two pixels.
    for (std::uint32_t y = 0; y < out.height; ++y) {
        for (std::uint32_t x = 0; x < out.width; ++x) {
            std::uint32_t sum[4] = {};
            for (std::uint32_t dy = 0; dy < sy; ++dy) {
                for (std::uint32_t dx = 0; dx < sx; ++dx) {
                    const std::uint8_t* p = source.pixel(x * sx + dx, y * sy + dy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            const std::uint32_t n = sx * sy;
            std::uint8_t* q = out.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                // With n = 2, values 7 and 8 give (15 + 1) / 2 = 8; with n = 1 the pixel is
                // copied.
                q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
        }
    }
    return out;
}

std::vector<Image> mipChain(Image source, std::uint32_t levels) {
    std::vector<Image> chain;
    if (source.empty()) {
        return chain;
    }
    chain.push_back(std::move(source));
    // An 8 x 2 source with `levels` 0 gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. A larger `levels` still
    // stops at 1 x 1.
    while ((levels == 0 || chain.size() < levels) && (chain.back().width > 1 || chain.back().height > 1)) {
        chain.push_back(halve(chain.back()));
    }
    return chain;
}

}  // namespace image
