/*
 * Paints the horizon strip and the sky dome afresh in each test and judges them by their pixels.
 * Both borders are held to skyEdgeColour, which lets the two pictures join without a visible edge.
 * Differences are summed over red, green and blue, so one tolerance covers the three channels
 * together. The last test instead looks at what rounding to bytes does to the blue channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/village/sky_pictures.hpp"

namespace {

using assets::Rgba;
using namespace assets::village;

float distance(const Rgba& a, const Rgba& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The sides repeat round the box: the last column meets the first at every corner, and the top
// row meets the sky picture's border.
TEST(SkyPictures, TheHorizonWrapsAndMeetsTheSkyAtItsTop) {
    const int w = 512, h = 256;
    const assets::Canvas horizon = paintHorizon(w, h);
    float worstSeam = 0, worstNeighbours = 0;
    for (int y = 0; y < h; ++y) {
        worstSeam = std::max(worstSeam, distance(horizon.pixel(0, y), horizon.pixel(w - 1, y)));
        worstNeighbours =
            std::max(worstNeighbours, distance(horizon.pixel(w / 2, y), horizon.pixel(w / 2 + 1, y)));
    }
    // The seam may be at most half as rough again as the worst step between two middle columns.
    // The 0.06 floor keeps a smooth middle from making the bound too tight: steps of 0.02 would
    // allow only 0.03.
    EXPECT_LT(worstSeam, std::max(0.06f, worstNeighbours * 1.5f));
    for (int x = 0; x < w; x += 16) {
        EXPECT_LT(distance(horizon.pixel(x, 0), skyEdgeColour()), 0.03f) << x;
    }
}

TEST(SkyPictures, TheSkyIsPlainAtItsBorderWithTheMoonWhereTheLightComesFrom) {
    const int n = 512;
    const assets::Canvas sky = paintSkyDome(n);
    for (int i = 0; i < n; i += 8) {
        for (const auto& [x, y] :
             {std::pair{i, 0}, std::pair{i, n - 1}, std::pair{0, i}, std::pair{n - 1, i}}) {
            ASSERT_LT(distance(sky.pixel(x, y), skyEdgeColour()), 0.03f) << x << ", " << y;
        }
    }
    int bx = 0, by = 0;
    float brightest = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Rgba c = sky.pixel(x, y);
            if (c.r + c.g + c.b > brightest) {
                brightest = c.r + c.g + c.b;
                bx = x;
                by = y;
            }
        }
    }
    // Any pixel of the moon's disc may be the brightest, so the tolerance is its radius plus two
    // pixels; the added 0.5 measures from the pixel's centre.
    EXPECT_NEAR((bx + 0.5f) / n, kMoonU, kMoonRadius + 2.0f / n);
    EXPECT_NEAR((by + 0.5f) / n, kMoonV, kMoonRadius + 2.0f / n);
    EXPECT_GT(brightest, 2.4f);
}

// The sky's slow gradient, once stored as bytes, shows no bands: every row of the open sky mixes
// neighbouring byte values, and on average it keeps the painted colour.
TEST(SkyPictures, TheSkyGradientIsDitheredSoItShowsNoBands) {
    const int w = 512, h = 256;
    const assets::Canvas horizon = paintHorizon(w, h);
    int flatRows = 0, rows = 0;
    float worstBias = 0;
    for (int y = 0; y < h * 35 / 100; ++y) {
        double painted = 0, stored = 0;
        int lowest = 255, highest = 0;
        for (int x = 0; x < w; ++x) {
            const float b = horizon.pixel(x, y).b * 255.0f;
            const int byte = static_cast<int>(std::lround(b));
            painted += b;
            stored += byte;
            lowest = std::min(lowest, byte);
            highest = std::max(highest, byte);
        }
        ++rows;
        flatRows += lowest == highest ? 1 : 0;
        // Rounding errors are summed with their signs, so dithering cancels them out. A plain row
        // at 100.4 would store 100 throughout and show a bias of 0.4.
        worstBias = std::max(worstBias, static_cast<float>(std::fabs(stored - painted) / w));
    }
    EXPECT_EQ(flatRows, 0) << "of " << rows << " rows";
    EXPECT_LT(worstBias, 0.2f);
}

}  // namespace
