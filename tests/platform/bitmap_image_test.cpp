/*
 * Feeds small hand-built bitmaps to the decoder and compares the pixels it returns. The same bytes
 * are tried bare, as a resource holds them, and behind a file header. Pixels come out as
 * 0xAARRGGBB with the alpha set to FF, whatever the source held. Damaged input must be refused
 * with the image left empty.
 */
#include "platform/bitmap_image.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/byte_io.hpp"

namespace {

// A 2 x 2 bitmap resource (no file header): 24-bit, or 8-bit with a palette.
std::vector<std::uint8_t> resource(std::uint16_t bits) {
    // The fields follow the 40-byte bitmap info header: size, width, height, planes, bits per
    // pixel, compression, image size, two resolutions, colours used, colours important. The
    // positive height is what makes the rows run bottom up.
    std::vector<std::uint8_t> v;
    platform::appendU32(v, 40);
    platform::appendU32(v, 2);
    platform::appendU32(v, 2);
    platform::appendU16(v, 1);
    platform::appendU16(v, bits);
    platform::appendU32(v, 0);
    platform::appendU32(v, 0);
    platform::appendU32(v, 2835);
    platform::appendU32(v, 2835);
    platform::appendU32(v, bits == 8 ? 2 : 0);
    platform::appendU32(v, 0);
    if (bits == 8) {
        platform::appendU32(v, 0x00112233);  // palette: BGRA
        platform::appendU32(v, 0x00FFFFFF);
        // Bottom row first, rows padded to four bytes.
        for (std::uint8_t b : {1, 0, 0, 0, 0, 1, 0, 0}) {
            v.push_back(b);
        }
    } else {
        // Each pixel is blue, green, red, and two zeros pad the 6-byte row to 8. The bottom row is
        // red, green and the top row blue, white.
        for (std::uint8_t b : {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}) {
            v.push_back(b);
        }
    }
    return v;
}

TEST(BitmapImage, ReadsResourceBitmapsAndFiles) {
    platform::Image image;
    const std::vector<std::uint8_t> plain = resource(24);
    ASSERT_TRUE(platform::decodeBitmap(plain.data(), plain.size(), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Rows come top first.
    EXPECT_EQ(image.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(image.pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(image.pixels[2], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[3], 0xFF00FF00u);

    const std::vector<std::uint8_t> palette = resource(8);
    ASSERT_TRUE(platform::decodeBitmap(palette.data(), palette.size(), image));
    EXPECT_EQ(image.pixels[0], 0xFF112233u);
    EXPECT_EQ(image.pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(image.pixels[2], 0xFFFFFFFFu);

    // The same with a file header in front.
    std::vector<std::uint8_t> file{'B', 'M'};
    platform::appendU32(file, static_cast<std::uint32_t>(14 + plain.size()));
    platform::appendU32(file, 0);
    // Offset of the pixels from the start of the file: 14 bytes of file header plus 40 of info
    // header.
    platform::appendU32(file, 54);
    file.insert(file.end(), plain.begin(), plain.end());
    ASSERT_TRUE(platform::decodeBitmap(file.data(), file.size(), image));
    EXPECT_EQ(image.pixels[3], 0xFF00FF00u);
}

TEST(BitmapImage, RefusesWhatIsNoBitmap) {
    platform::Image image;
    const std::vector<std::uint8_t> junk(64, 0xAB);
    EXPECT_FALSE(platform::decodeBitmap(junk.data(), junk.size(), image));
    EXPECT_FALSE(platform::decodeBitmap(nullptr, 0, image));
    std::vector<std::uint8_t> cut = resource(24);
    // Keeps the 40-byte header and 4 of the 16 pixel bytes, so the header alone looks valid.
    cut.resize(44);
    EXPECT_FALSE(platform::decodeBitmap(cut.data(), cut.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
