// The effect pictures as the saver decodes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "assets/effects/effect_pictures.hpp"
#include "platform/image/decode.hpp"

namespace {

using Pictures = std::map<std::string, image::Image>;

// Decodes on the first call and keeps the result for the tests that follow. A picture that fails
// to decode is reported under whichever test called first and still gets its entry in the map.
const Pictures& decoded() {
    static const Pictures pictures = [] {
        Pictures out;
        for (const assets::effects::EffectPicture& p : assets::effects::effectPictures()) {
            image::Image img;
            EXPECT_TRUE(image::decode(p.bytes.data(), p.bytes.size(), img)) << p.path;
            out[p.path] = std::move(img);
        }
        return out;
    }();
    return pictures;
}

// Takes the largest of red, green and blue; alpha, the fourth byte, is left out.
int brightest(const std::uint8_t* t) {
    return std::max({t[0], t[1], t[2]});
}

TEST(EffectPictures, EveryFileTheEffectsLoadIsThereAndTheSameOnEveryRun) {
    // Two separate calls build the pictures twice, so any value that changes between builds shows
    // up as differing bytes.
    const auto again = assets::effects::effectPictures();
    const auto first = assets::effects::effectPictures();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].bytes, again[i].bytes) << first[i].path;
    }
    for (const char* path :
         {"Texture/Smoke.tga", "Texture/Fog.tga", "Texture/particle.jpg", "Texture/FLARE_blue.jpg",
          "Texture/FLARE_red.jpg", "Texture/FLARE_green.jpg", "Texture/FLARE_yellow.jpg",
          "Texture/eyes/eye02.tga", "Texture/eyes/eye03.tga", "Texture/eyes/eye04.tga",
          "Texture/eyes/eye05.tga", "Texture/eyes/eye06.tga", "Texture/Eye.tga"}) {
        // The count is asserted first because at() throws for a path that is not in the map.
        ASSERT_EQ(decoded().count(path), 1u) << path;
        EXPECT_FALSE(decoded().at(path).empty()) << path;
    }
}

TEST(EffectPictures, PuffsAreCoolWithASoftAlphaThatIsZeroAtTheEdges) {
    // The smoke is dimmed in its colour; the fog's paler colour is dimmed by the emitter's low
    // brightness, and the frames it makes are measured in the GL tests.
    for (auto [path, brightestColour] :
         {std::pair{"Texture/Smoke.tga", 110}, std::pair{"Texture/Fog.tga", 235}}) {
        const image::Image& img = decoded().at(path);
        ASSERT_TRUE(img.hasAlpha) << path;
        int peak = 0;
        for (std::uint32_t y = 0; y < img.height; ++y) {
            for (std::uint32_t x = 0; x < img.width; ++x) {
                const std::uint8_t* t = img.pixel(x, y);
                peak = std::max<int>(peak, t[3]);
                EXPECT_LE(brightest(t), brightestColour) << path;
                // A ring round the border is fully transparent: no square shows.
                const std::uint32_t border = std::min({x, y, img.width - 1 - x, img.height - 1 - y});
                // The value is the distance to the nearest edge, 0 on the outermost texels, so
                // this covers two rings. In a picture 64 wide, x = 62 gives 1 and is still inside
                // them.
                if (border < 2) {
                    EXPECT_EQ(t[3], 0) << path << " at " << x << "," << y;
                }
                // Cool: blue never below red.
                EXPECT_GE(t[2], t[0]) << path;
            }
        }
        // Without a lower bound on the peak, a wholly transparent picture would pass the checks
        // above.
        EXPECT_GT(peak, 120) << path;
    }
}

TEST(EffectPictures, SparksAndFlameAreBrightAtHeartAndBlackAtTheEdges) {
    for (const char* path : {"Texture/particle.jpg", "Texture/FLARE_blue.jpg", "Texture/FLARE_red.jpg",
                             "Texture/FLARE_green.jpg", "Texture/FLARE_yellow.jpg"}) {
        const image::Image& img = decoded().at(path);
        EXPECT_GT(brightest(img.pixel(img.width / 2, img.height / 2)), 230) << path;
        int edge = 0;
        // The index runs along the width and also serves as the row for the left and right
        // columns, so these pictures must be square.
        for (std::uint32_t i = 0; i < img.width; ++i) {
            for (std::uint32_t y : {0u, img.height - 1}) {
                edge = std::max(edge, brightest(img.pixel(i, y)));
            }
            for (std::uint32_t x : {0u, img.width - 1}) {
                edge = std::max(edge, brightest(img.pixel(x, i)));
            }
        }
        // JPEG is lossy, so black may come back slightly off zero. The sparks are drawn by adding
        // light, and a brighter edge would show as a square.
        EXPECT_LE(edge, 4) << path;
    }
}

TEST(EffectPictures, TheSkullFlameIsBrightNearlyOutToItsEdges) {
    // Drawn behind the skull, a flame only shows round it where its square is bright: its flame
    // fills most of the square, not a small ball in the middle of it.
    const image::Image& img = decoded().at("Texture/particle.jpg");
    std::size_t bright = 0;
    for (std::uint32_t y = 0; y < img.height; ++y) {
        for (std::uint32_t x = 0; x < img.width; ++x) {
            bright += brightest(img.pixel(x, y)) >= 160 ? 1 : 0;
        }
    }
    EXPECT_GE(static_cast<double>(bright), 0.5 * img.width * img.height);
    // Flame out to three quarters of the way to the middle of each side (less below its heart).
    for (const auto& [x, y] :
         {std::pair{img.width / 8, img.height / 2}, std::pair{img.width * 7 / 8, img.height / 2},
          std::pair{img.width / 2, img.height / 8}, std::pair{img.width / 2, img.height * 7 / 8}}) {
        EXPECT_GE(brightest(img.pixel(x, y)), 110) << x << "," << y;
    }
}

TEST(EffectPictures, EyesAreSymmetricCutOutsWithTheirColourSpreadIntoTheGround) {
    // One more than the 8192 texels of a frame, so the first frame passes the comparison whatever
    // its count.
    int litBefore = 128 * 64 + 1;
    for (const char* path : {"Texture/eyes/eye02.tga", "Texture/eyes/eye03.tga", "Texture/eyes/eye04.tga",
                             "Texture/eyes/eye05.tga", "Texture/eyes/eye06.tga"}) {
        const image::Image& img = decoded().at(path);
        ASSERT_EQ(img.width, 128u) << path;
        ASSERT_EQ(img.height, 64u) << path;
        ASSERT_TRUE(img.hasAlpha) << path;
        int lit = 0;
        for (std::uint32_t y = 0; y < 64; ++y) {
            for (std::uint32_t x = 0; x < 128; ++x) {
                const std::uint8_t* t = img.pixel(x, y);
                // All four channels are compared with the mirrored texel: column 30 must equal
                // column 97 of the same row.
                EXPECT_TRUE(std::equal(t, t + 4, img.pixel(127 - x, y))) << path << " at " << x << "," << y;
                // Nothing faint enough to slip through the alpha test as a stray opaque texel.
                EXPECT_TRUE(t[3] == 0 || t[3] >= 6) << path;
                // Adds one for each texel with alpha 5 or more. As alpha is either 0 or at least
                // 6, this counts every texel that is not fully transparent.
                lit += t[3] >= 5;
                // Transparent ground carries the eyes' colour, so filtering pulls in no dark fringe.
                if (t[3] == 0) {
                    EXPECT_GT(t[1], 100) << path;
                }
            }
        }
        // Each frame shows less of the eyes than the one before; the last shows nothing.
        EXPECT_LT(lit, litBefore) << path;
        litBefore = lit;
    }
    // After the loop litBefore holds the count of the last frame, eye06. The strict decrease above
    // means the four frames before it each show something.
    EXPECT_EQ(litBefore, 0);
    const image::Image& open = decoded().at("Texture/eyes/eye02.tga");
    // A texel in the left eye, one row above the middle of the 64.
    const std::uint8_t* iris = open.pixel(30, 31);
    EXPECT_EQ(iris[3], 255);
    EXPECT_GT(iris[0], 150);  // yellow-green: red and green high, blue low
    EXPECT_GT(iris[1], 180);
    EXPECT_LT(iris[2] + 60, iris[1]);
}

TEST(EffectPictures, TheSkullEyeGlowFallsOffToFullyTransparent) {
    const image::Image& img = decoded().at("Texture/Eye.tga");
    ASSERT_TRUE(img.hasAlpha);
    EXPECT_GT(img.pixel(img.width / 2, img.height / 2)[3], 240);
    EXPECT_GT(brightest(img.pixel(img.width / 2, img.height / 2)), 240);
    // As with the sparks, one index is both column and row, so the picture must be square.
    for (std::uint32_t i = 0; i < img.width; ++i) {
        EXPECT_EQ(img.pixel(i, 0)[3], 0);
        EXPECT_EQ(img.pixel(0, i)[3], 0);
        EXPECT_EQ(img.pixel(i, img.height - 1)[3], 0);
    }
    // The nearer sample must be the more opaque: with a height of 64 these are rows 16 and 24, and
    // the centre is row 32.
    EXPECT_LT(img.pixel(img.width / 2, img.height / 4)[3], img.pixel(img.width / 2, img.height * 3 / 8)[3]);
}

}  // namespace
