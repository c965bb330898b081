#include <gtest/gtest.h>

#include "assets/models/emd_export.hpp"
#include "assets/models/primitives.hpp"

using namespace assets::models;

TEST(ModelkitExport, SmoothingDecidesHowManyNormalsAPositionGets) {
    // A box: 8 corners, each with three hard sides, so three normals.
    const Mesh b = box({2, 2, 2});
    EmdObject o = exportObject({"box", &b, 1}, nullptr);
    ASSERT_EQ(o.vertices.size(), 8u);
    for (const EmdVertex& v : o.vertices) {
        ASSERT_EQ(v.normals.size(), 3u);
        for (const EmdNormal& n : v.normals) {
            // Each is one axis direction pointing away from the centre.
            EXPECT_NEAR(std::abs(n.normal.x) + std::abs(n.normal.y) + std::abs(n.normal.z), 1.0f, 1e-5f);
            EXPECT_GT(dot(n.normal, v.position), 0.0f);
        }
    }
    // The same box all in one smoothing group: one averaged normal per corner, along the diagonal.
    Mesh smooth = box({2, 2, 2});
    smooth.setSmoothing(1);
    o = exportObject({"box", &smooth, 1}, nullptr);
    for (const EmdVertex& v : o.vertices) {
        ASSERT_EQ(v.normals.size(), 1u);
        EXPECT_NEAR(dot(v.normals[0].normal, normalize(v.position)), 1.0f, 1e-5f);
    }
    // Faceted faces (no smoothing bits) never share.
    Mesh faceted = sphere(1, 6, 3);
    faceted.setSmoothing(0);
    o = exportObject({"ball", &faceted, 1}, nullptr);
    std::size_t normals = 0;
    for (const EmdVertex& v : o.vertices) {
        normals += v.normals.size();
    }
    EXPECT_EQ(normals, faceted.faces.size() * 3);
}

TEST(ModelkitExport, CornersIndexDistinctCoordinatesAndGroupsFollowMaterials) {
    Mesh m = cylinder(1, 1, 6, false);
    m.faces[0].material = 2;
    const EmdObject o = exportObject({"can", &m, 2}, nullptr);
    // The seam column carries u = 0 and u = 1: two entries in its lists, one elsewhere.
    std::size_t twoEntries = 0;
    for (const EmdVertex& v : o.vertices) {
        ASSERT_EQ(v.uvLists.size(), 2u);
        twoEntries += v.uvLists[0].size() == 2 ? 1 : 0;
    }
    EXPECT_EQ(twoEntries, 2u);
    ASSERT_EQ(o.groups.size(), 2u);
    EXPECT_EQ(o.groups[0].material, 0);
    EXPECT_EQ(o.groups[1].material, 2);
    EXPECT_EQ(o.groups[1].faces.size(), 1u);
    EXPECT_EQ(o.groups[0].faces.size() + 1, m.faces.size());
    // Every corner's coordinates read back as the face's own.
    std::size_t face = 0;
    for (const Face& f : m.faces) {
        if (f.material != 0) {
            continue;
        }
        const EmdFace& e = o.groups[0].faces[face];
        for (int k = 0; k < 3; ++k) {
            const EmdVertex& v = o.vertices[e.position[k]];
            EXPECT_EQ(v.uvLists[0][o.groups[0].uvSets[0][face][k]], f.uv0[k]);
        }
        ++face;
    }
}

TEST(ModelkitExport, OffsetsRebuildTheRestPoseAndWeightsAreCleaned) {
    Skeleton rig;
    rig.add("root", "", {0, 0, 0}, {0, 1, 0}, 0.5f);
    rig.add("arm", "root", {0, 1, 0}, {0, 2, 0}, 0.5f);
    Mesh m = cylinder(0.3f, 2, 8);
    bindByDistance(m, rig, {0, 1});
    m.weights[0] = {{1, 0.2f}, {0, 0.5f}, {1, 0.3f}, {0, 0.0001f}};
    const EmdObject o = exportObject({"limb", &m, 1}, &rig);
    for (const EmdVertex& v : o.vertices) {
        ASSERT_FALSE(v.weights.empty());
        ASSERT_LE(v.weights.size(), 4u);
        float sum = 0;
        Vec3 rebuilt;
        for (const EmdWeight& w : v.weights) {
            sum += w.weight;
            rebuilt += apply(rig.rest(w.bone), w.offset) * w.weight;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        EXPECT_NEAR(length(rebuilt - v.position), 0.0f, 1e-5f);
        for (std::size_t i = 1; i < v.weights.size(); ++i) {
            EXPECT_GE(v.weights[i - 1].weight, v.weights[i].weight);  // first bone dominates
        }
        for (const EmdNormal& n : v.normals) {
            ASSERT_EQ(n.offsets.size(), v.weights.size());
        }
    }
    // The repeated bone was folded: 0.5 against 0.5 (and a trace).
    const EmdVertex& first = o.vertices[0];
    ASSERT_EQ(first.weights.size(), 2u);
    EXPECT_NEAR(first.weights[0].weight, 0.5f, 1e-3f);
}

TEST(ModelkitExport, WriterRefusesDocumentsThatWouldNotReadBack) {
    EmdDocument d;
    d.objects.push_back({});
    d.objects[0].vertices.push_back({});
    d.objects[0].vertices[0].normals.push_back({});
    d.objects[0].groups.push_back({});
    d.objects[0].groups[0].faces.push_back({});
    EXPECT_NO_THROW(writeEmd(d));
    d.objects[0].groups[0].faces[0].position[2] = 1;
    EXPECT_THROW(writeEmd(d), std::invalid_argument);
    d.objects[0].groups[0].faces[0].position[2] = 0;
    d.objects[0].vertices[0].uvLists.push_back({Vec2{}});
    EXPECT_THROW(writeEmd(d), std::invalid_argument);  // a list but no coordinate set
    d.objects[0].groups[0].uvSets.push_back({{0u, 0u, 0u}});
    EXPECT_NO_THROW(writeEmd(d));
    d.objects[0].groups[0].material = 0;
    EXPECT_THROW(writeEmd(d), std::invalid_argument);  // no materials
}
