// The raster toolkit and its writers, read back by independent decoders (SDL, libjpeg, stb).

#include <gtest/gtest.h>

#include <string>

#include <stb_image.h>
#include "assets/glyphs/stroke_font.hpp"
#include "assets/image/bmp_writer.hpp"
#include "assets/image/canvas.hpp"
#include "assets/image/jpeg_writer.hpp"
#include "assets/image/shapes.hpp"
#include "assets/image/tga_writer.hpp"
#include "image_checks.hpp"

namespace {

using assets::Canvas;
using assets::Rgba;

// A 3 x 2 picture with a different colour in every pixel: odd width needs row padding in a BMP,
// and the rows tell top from bottom.
Canvas probe() {
    Canvas c(3, 2);
    const Rgba colours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                             {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        c.setPixel(i % 3, i / 3, colours[i]);
    }
    return c;
}

TEST(Raster, BitmapsKeepPixelOrderRowsAndAlpha) {
    const Canvas c = probe();
    const asset_checks::BmpInfo b24 = asset_checks::decodeBmp(assets::encodeBmp24(c));
    ASSERT_EQ(b24.image.width, 3);
    ASSERT_EQ(b24.image.height, 2);
    EXPECT_EQ(b24.bitsPerPixel, 24);
    // Red at the top left, cyan in the middle of the bottom row; half-clear white over black.
    EXPECT_EQ(b24.image.at(0, 0, 0), 255);
    EXPECT_EQ(b24.image.at(0, 0, 2), 0);
    EXPECT_EQ(b24.image.at(1, 1, 0), 0);
    EXPECT_EQ(b24.image.at(1, 1, 2), 255);
    EXPECT_NEAR(b24.image.at(2, 1, 1), 128, 1);

    const asset_checks::BmpInfo b32 = asset_checks::decodeBmp(assets::encodeBmp32(c));
    EXPECT_EQ(b32.bitsPerPixel, 32);
    EXPECT_TRUE(b32.hasAlpha);
    EXPECT_EQ(b32.image.at(2, 0, 2), 255);  // blue, top right
    EXPECT_EQ(b32.image.at(2, 1, 0), 255);  // straight colour, not premultiplied
    EXPECT_NEAR(b32.image.at(2, 1, 3), 128, 1);
}

TEST(Raster, TargaStoresTopRowFirstWithAlpha) {
    const std::vector<std::uint8_t> tga = assets::encodeTga32(probe());
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load_from_memory(tga.data(), static_cast<int>(tga.size()), &w, &h, &n, 4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(p[0], 255);  // red first
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3 * 4 + 1], 255);  // yellow starts the second row
    EXPECT_NEAR(p[5 * 4 + 3], 128, 1);
    stbi_image_free(p);
}

TEST(Raster, JpegIsBaselineAndKeepsColours) {
    Canvas c(32, 16, Rgba{0, 0, 0, 1});
    assets::fillShape(
        c, {0, 0, 16, 16}, [](assets::Vec2 p) { return p.x - 16.0f; }, Rgba{1, 0, 0, 1});
    assets::fillShape(
        c, {16, 0, 32, 16}, [](assets::Vec2 p) { return 16.0f - p.x; }, Rgba{0, 0, 1, 1});
    const asset_checks::Decoded d = asset_checks::decodeJpeg(assets::encodeJpeg(c));
    ASSERT_EQ(d.width, 32);
    ASSERT_EQ(d.height, 16);
    EXPECT_FALSE(d.progressive);
    EXPECT_GT(d.at(4, 8, 0), 230);
    EXPECT_LT(d.at(4, 8, 2), 25);
    EXPECT_GT(d.at(28, 8, 2), 230);
    EXPECT_LT(d.at(28, 8, 0), 25);
    EXPECT_TRUE(assets::encodeJpeg(Canvas()).empty());
}

TEST(Raster, CompositingIsPremultipliedCorrectly) {
    // Half-clear red over half-clear blue: the standard over operator.
    Canvas c(1, 1);
    c.blend(0, 0, Rgba{0, 0, 1, 0.5f});
    c.blend(0, 0, Rgba{1, 0, 0, 0.5f});
    const Rgba p = c.pixel(0, 0);
    EXPECT_NEAR(p.a, 0.75f, 1e-5f);
    EXPECT_NEAR(p.r, 0.5f / 0.75f, 1e-5f);
    EXPECT_NEAR(p.b, 0.25f / 0.75f, 1e-5f);
    // Shrinking keeps the average; resampling to any size keeps it too.
    Canvas big(4, 4, Rgba{0, 0, 0, 1});
    for (int y = 0; y < 4; ++y) {
        big.setPixel(0, y, Rgba{1, 1, 1, 1});
    }
    EXPECT_NEAR(assets::downsample(big, 4).pixel(0, 0).r, 0.25f, 1e-5f);
    const Canvas odd = assets::resized(big, 3, 3);
    float sum = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            sum += odd.pixel(x, y).r;
        }
    }
    EXPECT_NEAR(sum / 9.0f, 0.25f, 1e-5f);
    EXPECT_NEAR(odd.pixel(2, 1).r, 0.0f, 1e-6f);
}

TEST(Raster, LetteringHasEveryCharacterWeUse) {
    for (char ch : std::string("0123456789AMP.:Gravemoor Loading...")) {
        if (ch != ' ') {
            EXPECT_NE(assets::strokeGlyph(ch), nullptr) << ch;
        }
    }
    EXPECT_EQ(assets::strokeGlyph('#'), nullptr);
    EXPECT_EQ(assets::strokeGlyph(static_cast<char>(0xE9)), nullptr);
}

}  // namespace
