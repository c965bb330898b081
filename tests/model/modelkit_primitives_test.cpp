#include <gtest/gtest.h>

#include <cmath>

#include "assets/models/primitives.hpp"

using namespace assets::models;

namespace {

// Every face of a convex body centred on `centre` must face away from it.
void expectOutward(const Mesh& m, Vec3 centre) {
    for (const Face& f : m.faces) {
        const Vec3 mid =
            (m.positions[f.corner[0]] + m.positions[f.corner[1]] + m.positions[f.corner[2]]) / 3.0f;
        ASSERT_GT(dot(m.faceNormal(f), mid - centre), 0.0f);
    }
}

}  // namespace

TEST(ModelkitPrimitives, ClosedBodiesFaceOutwardWithTheirVolume) {
    const float pi = 3.14159265f;
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 centre;
        float volume;
        float tolerance;
    };
    const Case cases[] = {
        {"box", box({2, 3, 4}), {0, 0, 0}, 24.0f, 1e-4f},
        {"sphere", sphere(1.0f, 48, 24), {0, 0, 0}, 4.0f / 3.0f * pi, 0.02f},
        {"cylinder", cylinder(1.0f, 2.0f, 64), {0, 1, 0}, 2.0f * pi, 0.01f},
        {"cone", cone(1.0f, 0.0f, 3.0f, 64), {0, 1, 0}, pi, 0.01f},
        {"frustum", cone(2.0f, 1.0f, 1.0f, 64), {0, 0.5f, 0}, pi * (4 + 2 + 1) / 3.0f, 0.01f},
        {"prism", extrude({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 3.0f), {1, 0.5f, 0}, 6.0f, 1e-4f},
        {"tube",
         tube({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {0.5f, 0.5f, 0.5f}, 64),
         {0, 0, 1},
         pi * 0.5f,
         0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volume * c.tolerance);
        expectOutward(c.mesh, c.centre);
    }
}

TEST(ModelkitPrimitives, ConcaveOutlinesExtrudeAndTriangulateWithoutGaps) {
    // An L: area 3, so the prism of depth 2 holds 6 whichever way the outline is wound.
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int winding = 0; winding < 2; ++winding) {
        const auto tris = triangulate(l);
        ASSERT_EQ(tris.size(), 4u);
        float area = 0;
        for (const auto& t : tris) {
            const Vec2 a = l[t[0]], b = l[t[1]], c = l[t[2]];
            area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        EXPECT_NEAR(area, 3.0f, 1e-5f);
        EXPECT_NEAR(signedVolume(extrude(l, 2.0f)), 6.0f, 1e-4f);
        std::reverse(l.begin(), l.end());
    }
}

TEST(ModelkitPrimitives, PolesAndSeamsShareOnePosition) {
    const Mesh s = sphere(1.0f, 8, 4);
    // Two poles plus three rings of eight: the seam column is not repeated.
    EXPECT_EQ(s.positions.size(), 2u + 3u * 8u);
    // Four bands of eight quads, the two pole bands as single triangles.
    EXPECT_EQ(s.faces.size(), 8u * 2u + 8u * 2u * 2u);
}

TEST(ModelkitPrimitives, MirrorAndNegativeScaleKeepFacesOutward) {
    Mesh a = cone(1.0f, 0.5f, 1.0f, 16);
    a.translate({3, 0, 0}).mirror({1, 0, 0});
    EXPECT_GT(signedVolume(a), 0.0f);
    Mesh b = box({1, 1, 1});
    b.scale({-1, 2, 1});
    EXPECT_NEAR(signedVolume(b), 2.0f, 1e-5f);
}

TEST(ModelkitPrimitives, HeightFieldAndStripFaceUp) {
    const Mesh h = heightField({4, 4}, 4, 4, [](float x, float z) { return 0.1f * x * z; });
    EXPECT_EQ(h.positions.size(), 25u);
    const Mesh s = strip({{0, 0, 0}, {0, 0, 1}, {0, 0.2f, 2}}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0});
    for (const Mesh* m : {&h, &s}) {
        for (const Face& f : m->faces) {
            EXPECT_GT(m->faceNormal(f).y, 0.0f);
        }
    }
    // The strip's pointed end is one vertex, not two.
    EXPECT_EQ(s.positions.size(), 5u);
}
