/*
 * Paints the horizon strip and the sky dome and compares their pixels where the pictures have to
 * join: the strip's two ends, its top row and the dome's border. The dome is also searched for its
 * brightest pixel, which must fall on the moon.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "assets/village/sky_pictures.hpp"

namespace {

using assets::Rgba;
using namespace assets::village;

// Sums the differences of red, green and blue and ignores alpha; 0.01 in each channel makes 0.03,
// the limit used at the borders.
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
    // The seam may be half again as large as the worst step between two middle columns. For a step
    // of 0.08 the limit is 0.12; for 0.02 the floor of 0.06 applies.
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
    // The first of equally bright pixels wins, which may be anywhere on the disc, hence a
    // tolerance of its radius plus two pixels.
    EXPECT_NEAR((bx + 0.5f) / n, kMoonU, kMoonRadius + 2.0f / n);
    EXPECT_NEAR((by + 0.5f) / n, kMoonV, kMoonRadius + 2.0f / n);
    EXPECT_GT(brightest, 2.4f);
}

}  // namespace
