/*
 * Checks image halving and resizing on small generated pictures. The halving test works out every
 * box mean again from the source and compares it byte by byte, over even, odd and one-pixel-wide
 * shapes. The resizing test pins down the unchanged size, the dimensions of a wider result and the
 * empty picture.
 */
#include "platform/image/resample.hpp"

#include <gtest/gtest.h>

namespace {

// Fills the bytes with a repeatable sequence that differs between neighbours and channels, so a
// mean over the wrong pixels is likely to show. Byte 10 is 370 + 1 * 11 = 381, cut to 125.
image::Image pattern(std::uint32_t w, std::uint32_t h) {
    image::Image p;
    p.width = w;
    p.height = h;
    p.rgba.resize(std::size_t{w} * h * 4);
    for (std::size_t i = 0; i < p.rgba.size(); ++i) {
        p.rgba[i] = static_cast<std::uint8_t>((i * 37 + i / 7 * 11) & 0xFF);
    }
    return p;
}

// Each pixel of the next level is the rounded mean of the (up to) 2 x 2 pixels it covers; a last odd
// row or column is left out, and a side of 1 stays 1.
TEST(ResampleTest, HalvingIsTheRoundedBoxMeanForEveryShape) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{2, 2}, {8, 4}, {5, 3}, {7, 7},
                                                             {1, 6}, {9, 1}, {1, 1}};
    for (const auto& [w, h] : sizes) {
        const image::Image source = pattern(w, h);
        const image::Image half = image::halve(source);
        ASSERT_EQ(half.width, w > 1 ? w / 2 : 1u) << w << "x" << h;
        ASSERT_EQ(half.height, h > 1 ? h / 2 : 1u) << w << "x" << h;
        // A side of 1 has no second pixel to average: 1x6 takes boxes of 1 x 2, so n is 2. 5x3
        // gives 2x1 and never reads column 4 or row 2.
        const std::uint32_t sx = w > 1 ? 2 : 1;
        const std::uint32_t sy = h > 1 ? 2 : 1;
        for (std::uint32_t y = 0; y < half.height; ++y) {
            for (std::uint32_t x = 0; x < half.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    std::uint32_t sum = 0;
                    for (std::uint32_t dy = 0; dy < sy; ++dy) {
                        for (std::uint32_t dx = 0; dx < sx; ++dx) {
                            sum += source.pixel(x * sx + dx, y * sy + dy)[c];
                        }
                    }
                    const std::uint32_t n = sx * sy;
                    // Adding n / 2 rounds halves up: a sum of 10 over 4 pixels gives (10 + 2) / 4
                    // = 3.
                    ASSERT_EQ(half.pixel(x, y)[c], (sum + n / 2) / n)
                        << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(ResampleTest, ResizingToTheSameSizeHandsThePictureBack) {
    const image::Image source = pattern(6, 4);
    const image::Image same = image::resize(source, 6, 4);
    EXPECT_EQ(same.rgba, source.rgba);
    const image::Image wider = image::resize(source, 12, 4);
    EXPECT_EQ(wider.width, 12u);
    EXPECT_EQ(wider.rgba.size(), 12u * 4 * 4);
    EXPECT_TRUE(image::resize(image::Image{}, 4, 4).empty());
}

}  // namespace
