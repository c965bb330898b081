#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "assets/village/surface_painters.hpp"

namespace {

using namespace assets::village;

constexpr int kSize = 128;
// What the environment's alpha test drops (its reference, 50 of 255).
constexpr float kCut = 50.0f / 255.0f;

float alphaAt(const CutOut& c, int x, int y) {
    return c.alpha[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)];
}

float rowMean(const CutOut& c, int y) {
    float sum = 0;
    for (int x = 0; x < kSize; ++x) {
        sum += alphaAt(c, x, y);
    }
    return sum / kSize;
}

// The haze cards meet the ground at v = 0 (row 0): the bank is thickest there and thins away
// upwards to nothing at the cards' tops, and to nothing at both ends, so no card shows an edge.
TEST(MistPicture, ThickestAtTheFootThinningUpwardsAndToItsEnds) {
    const CutOut mist = paintCutOut(kMist, kSize);
    const float foot = rowMean(mist, 2), middle = rowMean(mist, kSize / 2), top = rowMean(mist, kSize - 3);
    EXPECT_GT(foot, middle * 1.5f);
    EXPECT_GT(middle, top);
    for (int x = 0; x < kSize; ++x) {
        EXPECT_LT(alphaAt(mist, x, kSize - 1), kCut) << "top, column " << x;
    }
    for (int y = 0; y < kSize; ++y) {
        EXPECT_LT(alphaAt(mist, 0, y), kCut) << "left end, row " << y;
        EXPECT_LT(alphaAt(mist, kSize - 1, y), kCut) << "right end, row " << y;
    }
}

// Translucent everywhere, a pale cool grey where thick, and as dark as the forest where the alpha
// test cuts it, so the cut line cannot be seen; never anything near white.
TEST(MistPicture, TranslucentPaleAndInvisibleWhereTheTestCutsIt) {
    const CutOut mist = paintCutOut(kMist, kSize);
    float densest = 0, brightest = 0;
    int nearCut = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float a = alphaAt(mist, x, y);
            const assets::Rgba c = mist.colour.pixel(x, y);
            densest = std::max(densest, a);
            brightest = std::max({brightest, c.r, c.g, c.b});
            EXPECT_GE(c.b, c.r) << x << "," << y;
            if (a >= kCut && a < kCut + 0.02f) {
                ++nearCut;
                EXPECT_LT(std::max({c.r, c.g, c.b}), 0.2f) << "seen at the cut, " << x << "," << y;
            }
        }
    }
    EXPECT_GT(nearCut, 0);
    EXPECT_LE(densest, 0.6f);
    EXPECT_GT(densest, 0.4f);
    EXPECT_GT(brightest, 0.4f);
    EXPECT_LT(brightest, 0.7f);
}

}  // namespace
