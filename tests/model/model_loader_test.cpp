/*
 * Checks what loading a mesh leaves in the model and in the buffer pool. Documents built from quad
 * are written to bytes and loaded, then the tests read back vertices, indices, materials, bounds
 * and slot counts. Refused input must leave an empty model and take no further slots, and the
 * variant that is given a path must report a file it cannot open.
 */
#include <fstream>

#include "model_scene.hpp"

using namespace fixtures;

using ModelLoader = ModelScene;

TEST_F(ModelLoader, BuildsDrawingVerticesAndSixteenBitIndicesInThePool) {
    // Position 0 has a second normal used by the second face; position 1 has no second list, so
    // its second coordinates are (0, 0) even though position 2 has one.
    EmdDocument d = quad();
    d.objects[0].vertices[0].normals.push_back({Vec3{1, 0, 0}, {}});
    d.objects[0].groups[0].faces[1].normal[0] = 1;
    for (int v : {0, 2, 3}) {
        d.objects[0].vertices[v].uvLists.push_back({Vec2{0.7f, 0.8f}});
    }
    // The second coordinate set repeats the first one's all-zero indices, so each corner asks for
    // entry 0 of its second list, which position 1 does not have.
    d.objects[0].groups[0].uvSets.push_back(d.objects[0].groups[0].uvSets[0]);
    model::Model m;
    ASSERT_EQ(load(m, d), gfx::kOk);
    const model::MeshObject& o = m.objects()[0];
    // Position 0 is split by its two normals and the other three positions give one vertex each: 2
    // + 3 = 5.
    ASSERT_EQ(o.drawVertexCount, 5u);
    const std::vector<render::MeshVertex> v = vertices(o.vertexBuffer);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(pool_.vertexSlot(o.vertexBuffer)->stride, 56u);
    // Drawing vertices 0 and 1 are position 0 with its two normals.
    EXPECT_EQ(v[0].nz, 1.0f);
    EXPECT_EQ(v[1].nx, 1.0f);
    EXPECT_EQ(v[1].x, 0.0f);
    EXPECT_EQ(v[2].y, 1.0f);  // position 1
    EXPECT_EQ(v[2].u, 0.25f);
    EXPECT_EQ(v[2].u2, 0.0f);
    EXPECT_EQ(v[2].v2, 0.0f);
    EXPECT_EQ(v[3].u2, 0.7f);  // position 2 with its second list
    EXPECT_EQ(v[3].v2, 0.8f);
    for (const render::MeshVertex& x : v) {
        EXPECT_EQ(x.colour, 0xFFFFFFFFu);
    }
    const model::FaceGroup& g = o.groups[0];
    const std::uint16_t* idx = pool_.lockIndices(g.indexBuffer);
    // Face (0, 1, 2) becomes 0, 2, 3; face (0, 2, 3) uses the second normal at its first corner
    // and becomes 1, 3, 4.
    EXPECT_EQ(std::vector<std::uint16_t>(idx, idx + 6), (std::vector<std::uint16_t>{0, 2, 3, 1, 3, 4}));
    pool_.unlockIndices(g.indexBuffer);
    // Material: the file's colours with alpha 1, power 50, the texture folder.
    const model::ModelMaterial& mat = m.materials()[0];
    EXPECT_EQ(mat.lighting.power, 50.0f);
    EXPECT_EQ(mat.lighting.diffuse.a, 1.0f);
    EXPECT_EQ(mat.texture.nameText(), "Stone.jpg");
    EXPECT_EQ(mat.texture.folderText(), "Texture\\");
    EXPECT_EQ(mat.texture.index, -1);
}

TEST_F(ModelLoader, ObjectsWithoutFacesGetNoBuffersAndBoundsSetTheNormalisation) {
    EmdDocument d = quad();
    // The marker has no faces to draw, yet its single position widens the bounds to x = -1, y = 3
    // and z = 2.
    d.objects.insert(d.objects.begin(), EmdObject{"Marker", {vertex({-1, 3, 2})}, {}});
    EmdObject facelessGroup{"Hollow", {vertex({0, 0, 0})}, {group(0, {})}};
    d.objects.push_back(facelessGroup);
    model::Model m;
    ASSERT_EQ(load(m, d), gfx::kOk);
    EXPECT_EQ(m.objects()[0].vertexBuffer.slot(), -1);
    EXPECT_EQ(m.objects()[2].vertexBuffer.slot(), -1);
    EXPECT_EQ(m.objects()[2].groups[0].indexBuffer.slot(), -1);
    EXPECT_EQ(pool_.vertexSlotCount(), 1u);
    EXPECT_EQ(pool_.indexSlotCount(), 1u);
    // Bounds (-1, 0, 0) .. (1, 3, 2): centre (0, 1.5, 1), half extent (1, 1.5, 1).
    EXPECT_EQ(m.boundsMin().x, -1.0f);
    EXPECT_EQ(m.boundsMax().y, 3.0f);
    // A height of 3 fitted to 6 gives scale 2, so the centre's 1.5 becomes an offset of -3 and the
    // half extent of 1.5 becomes 3.
    EXPECT_FLOAT_EQ(m.fitSizeY(6.0f), 2.0f);
    EXPECT_FLOAT_EQ(m.normalisation().m[3][1], -3.0f);
    EXPECT_FLOAT_EQ(m.scaledHalfExtent().y, 3.0f);
    EXPECT_EQ(m.boundsMax().y, 3.0f);  // the bounds stay in the file's space
    m.setPosition(10, 20, 30);
    // The position is added to the normalising offset: 20 - 3 = 17.
    EXPECT_FLOAT_EQ(m.world().m[3][1], 17.0f);

    // A flat mesh keeps its scale rather than taking an infinite one.
    EmdDocument flat = quad();
    for (EmdVertex& v : flat.objects[0].vertices) {
        // Laying the quad in the xz plane leaves a height of 0, which cannot serve as the divisor
        // for a scale.
        v.position = {v.position.x, 0, v.position.y};
    }
    model::Model f;
    ASSERT_EQ(load(f, flat), gfx::kOk);
    EXPECT_EQ(f.fitSizeY(100), 1.0f);
    EXPECT_EQ(f.world().m[1][1], 1.0f);
}

TEST_F(ModelLoader, RefusedImagesTakeNoSlotsAndDrawNothing) {
    std::vector<std::uint8_t> bytes = writeEmd(quad());
    model::Model m;
    ASSERT_EQ(m.loadModel("q", bytes, pool_), gfx::kOk);
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(m.loadModel("q", bytes, pool_), model::kEFail);
    EXPECT_TRUE(m.objects().empty());
    // The one slot comes from the first, accepted load; the refused one adds none.
    EXPECT_EQ(pool_.vertexSlotCount(), 1u);
    const std::size_t mark = record().calls.size();
    m.drawModel(*device_, frustum_);
    EXPECT_EQ(countCalls("DrawIndexedPrimitive", mark), 0u);

    // A pool that cannot take every buffer of a model gives it none.
    for (std::uint32_t i = pool_.vertexSlotCount(); i < render::kMaxBufferSlots; ++i) {
        render::VertexBufferHandle h;
        pool_.createVertexBuffer(h, render::kLitVertexFormat, 1);
    }
    const std::uint32_t indices = pool_.indexSlotCount();
    EXPECT_EQ(load(m, quad()), model::kEFail);
    // Only vertex slots were used up above, so an unchanged index count shows that the failed load
    // took no index buffer either.
    EXPECT_EQ(pool_.indexSlotCount(), indices);
}

TEST_F(ModelLoader, FileVariantReadsTheWholeFileAndSaysWhenItCannot) {
    const std::string path = std::string(GRAVEMOOR_BINARY_DIR) + "/model_loader_fixture.emd";
    const std::vector<std::uint8_t> bytes = writeEmd(quad());
    // The temporary stream closes at the end of this statement, so the file is flushed before
    // loadModel opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    model::Model m;
    EXPECT_EQ(m.loadModel(path, pool_), gfx::kOk);
    EXPECT_EQ(m.objects().size(), 1u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m.loadModel(path + ".missing", pool_), model::kEFail);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't open the model file.\n");
}
