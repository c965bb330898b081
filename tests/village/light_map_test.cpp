/*
 * Checks the light map code in two stages: how faces are laid out on square pages, and what the
 * baker paints there. The layout tests look for triangles that leave their page's inner area or
 * cover each other, both over the full set of parts and on a small folded piece built to provoke
 * it. The baking test makes a small scene, bakes it twice with different thread counts, then reads
 * the ground's colour through the same face-to-page mapping that the layout returned.
 */
#include <gtest/gtest.h>

#include <map>

#include "assets/models/primitives.hpp"
#include "assets/village/charts.hpp"
#include "assets/village/light_baker.hpp"
#include "assets/village/parts.hpp"

namespace {

using namespace assets::village;
namespace models = assets::models;
using assets::Canvas;

TEST(LightMapLayout, ChartsLieInsideTheirPicturesClearOfTheBorderAndNeverOverlap) {
    std::vector<Part> parts = environmentParts();
    const LightLayout layout = layOutLightMaps(parts);
    ASSERT_FALSE(layout.pageSizes.empty());
    // Triangles are gathered by page across all parts, so an overlap between two different parts
    // sharing a page is caught as well.
    std::map<std::uint32_t, std::vector<std::array<models::Vec2, 3>>> pages;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (std::size_t f = 0; f < parts[p].mesh.faces.size(); ++f) {
            const std::uint32_t page = layout.facePage[p][f];
            ASSERT_LT(page, layout.pageSizes.size());
            const auto size = static_cast<float>(layout.pageSizes[page]);
            std::array<models::Vec2, 3> texels;
            for (int k = 0; k < 3; ++k) {
                // Coordinates are fractions of the page and are checked in texels: 0.5 on a 512
                // page is texel 256. The 1e-3 slack below absorbs float rounding in that product.
                const models::Vec2 uv = parts[p].mesh.faces[f].uv1[k];
                ASSERT_GE(uv.x * size, kGutter - 1e-3f) << parts[p].object;
                ASSERT_LE(uv.x * size, size - kGutter + 1e-3f) << parts[p].object;
                ASSERT_GE(uv.y * size, kGutter - 1e-3f) << parts[p].object;
                ASSERT_LE(uv.y * size, size - kGutter + 1e-3f) << parts[p].object;
                texels[k] = uv * size;
            }
            pages[page].push_back(texels);
        }
    }
    for (const auto& [page, triangles] : pages) {
        SCOPED_TRACE(page);
        const int size = layout.pageSizes[page];
        // A power of two shares no bit with the number before it: 512 & 511 is 0, while 768 & 767
        // is 512.
        EXPECT_EQ(size & (size - 1), 0) << "not a power of two";
        EXPECT_FALSE(trianglesOverlap(triangles, size, size));
    }
}

TEST(LightMapLayout, AFoldedPieceIsSplitRatherThanLaidOverItself) {
    // Two faces of one connected piece that face the same way and lie one over the other.
    Part folded{"Test", {}, 1.0f};
    Mesh& m = folded.mesh;
    // Both triangles have the same x and z corners and differ only in height, so seen from above
    // they cover the same spot.
    for (float y : {0.0f, 10.0f}) {
        const std::uint32_t a = m.addVertex({0, y, 0}), b = m.addVertex({0, y, 20}),
                            c = m.addVertex({20, y, 0});
        m.addTriangle(a, b, c);
    }
    // The second triangle trades its own first vertex for vertex 0, which links the faces without
    // moving its outline seen from above.
    m.faces[1].corner[0] = 0;  // joined at one corner
    const std::vector<Chart> charts = chartsOf(folded);
    ASSERT_EQ(charts.size(), 2u);
    for (const Chart& c : charts) {
        EXPECT_FALSE(trianglesOverlap(c.corners, c.width, c.height));
        EXPECT_EQ(c.width % kGutter, 0);
        EXPECT_EQ(c.height % kGutter, 0);
    }
}

// A patch of ground with a block on it and a warm light beside it.
std::vector<Part> smallScene() {
    std::vector<Part> parts;
    Mesh ground =
        models::heightField({400, 400}, 8, 8, [](float x, float z) { return 0.02f * x - 0.01f * z; });
    ground.setMaterial(kGrass);
    // The ground must stay the first part, because the baking test looks up its colours in
    // parts[0] only.
    parts.push_back({"Ground", std::move(ground), 6.0f});
    Mesh block = models::box({60, 80, 60}).translate({0, 40, 0});
    block.setMaterial(kStone);
    parts.push_back({"Block", std::move(block), 4.0f});
    return parts;
}

TEST(LightBaker, TheSameTexelsForAnyThreadCountWithShadowAndGlowInThem) {
    std::vector<Part> parts = smallScene();
    const LightLayout layout = layOutLightMaps(parts);
    const std::vector<PointLight> lights{{{90, 30, -90}, {1.0f, 0.5f, 0.2f}, 200.0f, 5.0f}};
    BakeSettings one;
    one.threads = 1;
    // Copied from the first settings, so the thread count is the only difference between the two
    // bakes.
    BakeSettings many = one;
    many.threads = 5;
    const std::vector<Canvas> a = bakeLightMaps(parts, layout, lights, one);
    const std::vector<Canvas> b = bakeLightMaps(parts, layout, lights, many);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, with no tolerance, so even a rounding difference caused by the order
        // of work fails.
        EXPECT_EQ(a[i].data(), b[i].data()) << "page " << i;
    }

    // The moonlight comes from the west and high: ground east of the block lies in its shadow,
    // ground to the west is open, and the light's side glows warm.
    const auto at = [&](models::Vec3 p) {
        for (std::size_t f = 0; f < parts[0].mesh.faces.size(); ++f) {
            const models::Face& face = parts[0].mesh.faces[f];
            const models::Vec3 c =
                (parts[0].mesh.positions[face.corner[0]] + parts[0].mesh.positions[face.corner[1]] +
                 parts[0].mesh.positions[face.corner[2]]) *
                (1.0f / 3.0f);
            if (std::fabs(c.x - p.x) < 25 && std::fabs(c.z - p.z) < 25) {
                const models::Vec2 uv = (face.uv1[0] + face.uv1[1] + face.uv1[2]) * (1.0f / 3.0f);
                const Canvas& page = a[layout.facePage[0][f]];
                return page.pixel(static_cast<int>(uv.x * static_cast<float>(page.width())),
                                  static_cast<int>(uv.y * static_cast<float>(page.height())));
            }
        }
        return assets::Rgba{};
    };
    const assets::Rgba shadow = at({75, 0, 0}), open = at({-150, 0, 0}), warm = at({100, 0, -100});
    // Measured against open ground, not a fixed level: with an open blue of 0.5, the shadow must
    // stay below 0.3.
    EXPECT_LT(shadow.b, open.b * 0.6f);
    EXPECT_GT(shadow.b, 0.05f) << "shadows are deep blue, never black";
    // Red minus blue measures warmth apart from brightness, so a spot that is merely brighter in
    // all channels alike does not pass.
    EXPECT_GT(warm.r - warm.b, open.r - open.b + 0.1f);
}

}  // namespace
