#include "model_scene.hpp"
#include "tools/archive/rar_packer.hpp"

using namespace fixtures;

namespace {

// A 2 x 2 picture for the texture manager (32-bit TGA, rows top first).
std::vector<std::uint8_t> tinyTga() {
    std::vector<std::uint8_t> t(18, 0);
    t[2] = 2;
    t[12] = 2;
    t[14] = 2;
    t[16] = 32;
    t[17] = 0x28;
    for (int i = 0; i < 4; ++i) {
        t.insert(t.end(), {40, 40, 40, 255});
    }
    return t;
}

std::uint32_t state(const gfx::StateBlock& s, gfx::RenderState r) {
    return s.renderState(r);
}

}  // namespace

class ModelDrawing : public ModelScene {
  protected:
    // Two objects: the first with an opaque group and an alpha group, the second sharing the
    // alpha group's material.
    EmdDocument scene() {
        EmdDocument d = quad("Bark.jpg");
        d.materials.push_back(material("Leaves.tga"));
        d.materials.back().wrapU = 0;  // mirrored in u
        d.objects[0].groups.push_back(group(1, {{0, 2, 1}}));
        EmdObject second = d.objects[0];
        second.name = "Second";
        second.groups = {group(1, {{0, 1, 2}, {0, 2, 3}})};
        d.objects.push_back(second);
        return d;
    }
    std::vector<const gfx::RecordedDraw*> drawsSince(std::size_t drawMark) {
        std::vector<const gfx::RecordedDraw*> out;
        for (std::size_t i = drawMark; i < record().draws.size(); ++i) {
            out.push_back(&record().draws[i]);
        }
        return out;
    }
};

TEST_F(ModelDrawing, OpaqueGroupsFirstThenAlphaGroupsWithTheirStates) {
    model::Model m;
    ASSERT_EQ(load(m, scene()), gfx::kOk);
    m.alphaReference = 150;
    const std::size_t mark = record().draws.size();
    m.drawModel(*device_, frustum_);
    const auto draws = drawsSince(mark);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->primitiveCount, 2u);  // the opaque group
    EXPECT_EQ(state(draws[0]->state, gfx::RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(state(draws[0]->state, gfx::RenderState::AlphaBlendEnable), 0u);
    for (const gfx::RecordedDraw* d : {draws[1], draws[2]}) {
        EXPECT_EQ(state(d->state, gfx::RenderState::AlphaTestEnable), 1u);
        EXPECT_EQ(state(d->state, gfx::RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(state(d->state, gfx::RenderState::AlphaRef), 150u);
        EXPECT_EQ(state(d->state, gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
        EXPECT_EQ(state(d->state, gfx::RenderState::DestBlend), gfx::Blend::InvSrcAlpha);
        EXPECT_EQ(d->state.stageState(0, gfx::StageState::AddressU), gfx::TextureAddress::Mirror);
        EXPECT_EQ(d->state.stageState(0, gfx::StageState::AddressV), gfx::TextureAddress::Wrap);
    }
    EXPECT_EQ(draws[1]->indexList, (std::vector<std::uint16_t>{0, 2, 1}));
    EXPECT_EQ(draws[2]->vertexCount, 4u);
    EXPECT_EQ(*draws[0]->state.transform(gfx::TransformType::World), m.world());
    EXPECT_EQ(m.trianglesDrawn(), 5u);

    // Afterwards: blending and testing off, destination one, repeat addressing, stage 1 empty,
    // lighting and the world transform as they were.
    const gfx::StateBlock& s = record().state;
    EXPECT_EQ(state(s, gfx::RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(state(s, gfx::RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(state(s, gfx::RenderState::DestBlend), gfx::Blend::One);
    EXPECT_EQ(s.stageState(0, gfx::StageState::AddressU), gfx::TextureAddress::Wrap);
    EXPECT_EQ(s.stageState(0, gfx::StageState::AddressV), gfx::TextureAddress::Wrap);
    EXPECT_EQ(s.textures[1], nullptr);
    EXPECT_EQ(state(s, gfx::RenderState::Lighting), 1u);
    EXPECT_EQ(*s.transform(gfx::TransformType::World), math::Matrix::identity());
}

TEST_F(ModelDrawing, TexturesComeFromTheArchiveAndChangeOnlyWithTheMaterial) {
    const std::vector<std::uint8_t> picture = tinyTga();
    std::vector<std::uint8_t> archive = packer::packArchive({{"Texture", true, {}},
                                                             {"Texture\\Bark.jpg", false, picture},
                                                             {"Texture\\Leaves.tga", false, picture}},
                                                            packer::PackOptions{});
    media::ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    model::Model m, again;
    ASSERT_EQ(load(m, scene()), gfx::kOk);
    ASSERT_EQ(load(again, scene()), gfx::kOk);
    m.loadModelTextures(textures_, view);
    again.loadModelTextures(textures_, view);
    ASSERT_GE(m.materials()[0].texture.index, 0);
    ASSERT_GE(m.materials()[1].texture.index, 0);
    EXPECT_NE(m.materials()[0].texture.index, m.materials()[1].texture.index);
    EXPECT_EQ(m.materials()[1].lightmap.index, -1);  // no light map named
    // A second model of the same names shares the textures.
    EXPECT_EQ(again.materials()[1].texture.index, m.materials()[1].texture.index);
    EXPECT_EQ(textures_.count(), 2);

    const std::size_t mark = record().calls.size();
    const std::size_t drawMark = record().draws.size();
    m.drawModel(*device_, frustum_);
    // Material 0 for the opaque group, then material 1 once for both objects' alpha groups.
    EXPECT_EQ(countCalls("SetTexture(0", mark), 2u);
    EXPECT_EQ(countCalls("SetTextureStageState(0, D3DTSS_ADDRESSU", mark), 3u);  // two materials, the reset
    const auto draws = drawsSince(drawMark);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_NE(draws[0]->textureIds[0], -1);
    EXPECT_NE(draws[1]->textureIds[0], draws[0]->textureIds[0]);
    EXPECT_EQ(draws[2]->textureIds[0], draws[1]->textureIds[0]);
}

TEST_F(ModelDrawing, NoMaterialMeansNoTextureAndLightMapsDrawUnlit) {
    EmdDocument d = quad();
    d.materials[0].lightmap = "Bark_lm.jpg";
    d.objects[0].groups.push_back(group(-1, {{0, 2, 1}}));
    model::Model m;
    ASSERT_EQ(load(m, d), gfx::kOk);
    const std::size_t drawMark = record().draws.size();
    m.drawModel(*device_, frustum_);
    const auto draws = drawsSince(drawMark);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(state(draws[0]->state, gfx::RenderState::Lighting), 0u);  // light-mapped
    EXPECT_EQ(draws[1]->textureIds[0], -1);
    EXPECT_EQ(state(record().state, gfx::RenderState::Lighting), 1u);
}

TEST_F(ModelDrawing, ObjectsOutsideTheFrustumAreSkipped) {
    EmdDocument d = quad();
    EmdObject far = d.objects[0];
    for (EmdVertex& v : far.vertices) {
        v.position.x += 500;  // far off to the side
    }
    d.objects.push_back(far);
    model::Model m;
    ASSERT_EQ(load(m, d), gfx::kOk);
    // The model is centred on its bounds; put the near quad back at the origin.
    m.setPosition(250.5f, 0.5f, 0);
    std::size_t drawMark = record().draws.size();
    m.drawModel(*device_, frustum_);
    EXPECT_EQ(record().draws.size() - drawMark, 1u);
    EXPECT_EQ(m.trianglesDrawn(), 2u);
    // Turned round, the model shows neither.
    lookFrom({0, 0, -10}, {0, 0, -20});
    drawMark = record().draws.size();
    m.drawModel(*device_, frustum_);
    EXPECT_EQ(record().draws.size(), drawMark);
    EXPECT_EQ(m.trianglesDrawn(), 0u);
}

TEST_F(ModelDrawing, BlendedOpaquePassAndTriangleCountWrapping) {
    // 40000 faces in each of two groups: 80000 triangles, counted in 16 bits.
    EmdDocument d = quad();
    std::vector<std::array<std::uint32_t, 3>> faces(40000, {0, 1, 2});
    d.objects[0].groups = {group(0, faces), group(0, faces)};
    model::Model m;
    ASSERT_EQ(load(m, d), gfx::kOk);
    m.blendOpaquePass = true;
    const std::size_t drawMark = record().draws.size();
    m.drawModel(*device_, frustum_);
    EXPECT_EQ(m.trianglesDrawn(), static_cast<std::uint16_t>(80000));
    ASSERT_EQ(record().draws.size() - drawMark, 2u);
    EXPECT_EQ(state(record().draws[drawMark].state, gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(state(record().state, gfx::RenderState::AlphaBlendEnable), 0u);
}

TEST_F(ModelDrawing, RotationOrdersAndTheirMatrices) {
    model::Model m;
    ASSERT_EQ(load(m, quad()), gfx::kOk);
    // Order 0 is X x Y x Z with these matrices: X turns (0, 1, 0) to (0, cos a, -sin a).
    m.rotationOrder = 0;
    m.setAngles(90, 0, 0);
    EXPECT_NEAR(m.rotation().m[1][2], -1.0f, 1e-6f);
    // X then Y (order 0) against Y then X (order 2) differ for two angles.
    m.setAngles(90, 90, 0);
    const math::Matrix xy = m.rotation();
    m.rotationOrder = 2;
    m.setAngles(90, 90, 0);
    EXPECT_NE(m.rotation(), xy);
    // An unknown order leaves the rotation as it was.
    const math::Matrix before = m.rotation();
    m.rotationOrder = 7;
    m.setAngles(10, 20, 30);
    EXPECT_EQ(m.rotation(), before);
    EXPECT_EQ(m.angles().z, 30.0f);
    // setRotation drops any translation.
    math::Matrix t = math::Matrix::identity();
    t.m[3][0] = 5;
    m.setRotation(t);
    EXPECT_EQ(m.rotation(), math::Matrix::identity());
}

namespace {

// A strip of 600 small triangles along x (triangle i at x = 2i), listed alternately from its two
// ends, in one group of `texture`'s material.
EmdDocument longStrip(const char* texture) {
    EmdDocument d;
    d.materials.push_back(material(texture));
    EmdObject o;
    o.name = "Strip";
    std::vector<std::array<std::uint32_t, 3>> faces;
    constexpr std::uint32_t kFaces = 600;
    for (std::uint32_t i = 0; i < kFaces; ++i) {
        const float x = 2.0f * static_cast<float>(i);
        o.vertices.push_back(vertex({x, 0, 0}));
        o.vertices.push_back(vertex({x, 1, 0}));
        o.vertices.push_back(vertex({x + 1, 0, 0}));
    }
    for (std::uint32_t k = 0; k < kFaces; ++k) {
        const std::uint32_t i = k % 2 == 0 ? k / 2 : kFaces - 1 - k / 2;
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    o.groups.push_back(group(0, faces));
    d.objects.push_back(o);
    return d;
}

}  // namespace

TEST_F(ModelDrawing, LongStillGroupsDrawOnlyTheFacesInSight) {
    for (const char* texture : {"Stone.jpg", "Leaves.tga"}) {
        SCOPED_TRACE(texture);
        const EmdDocument d = longStrip(texture);
        const std::vector<EmdFace>& listed = d.objects[0].groups[0].faces;
        model::Model m;
        ASSERT_EQ(load(m, d), gfx::kOk);
        const math::Vector3 lo = m.boundsMin();
        const math::Vector3 hi = m.boundsMax();
        m.setPosition((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);  // model space is world space
        // The camera sees about five units either side of x = 10 out of 1200: triangles 3 to 6 whole.
        lookFrom({10, 0.5f, -10}, {10, 0.5f, 0});
        const std::size_t mark = record().draws.size();
        m.drawModel(*device_, frustum_);
        std::vector<std::uint32_t> drawn;  // triangle numbers, in drawing order
        for (const gfx::RecordedDraw* draw : drawsSince(mark)) {
            ASSERT_EQ(draw->indexList.size(), draw->primitiveCount * 3u);
            for (std::size_t f = 0; f < draw->indexList.size(); f += 3) {
                drawn.push_back(draw->indexList[f] / 3u);
            }
        }
        EXPECT_EQ(m.trianglesDrawn(), 600u);  // the group's count, as before
        // Everything in sight and nothing from the far end; each face once.
        for (std::uint32_t i = 3; i <= 6; ++i) {
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), i), 1) << "triangle " << i;
        }
        EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](std::uint32_t i) { return i > 300; }));
        if (std::string(texture) == "Leaves.tga") {
            // Blended faces keep the order they are listed in.
            std::vector<std::uint32_t> order;
            for (const EmdFace& f : listed) {
                if (std::find(drawn.begin(), drawn.end(), f.position[0] / 3u) != drawn.end()) {
                    order.push_back(f.position[0] / 3u);
                }
            }
            EXPECT_EQ(drawn, order);
        }
        // Turned away, nothing of it.
        lookFrom({10, 0.5f, -10}, {10, 0.5f, -20});
        const std::size_t away = record().draws.size();
        m.drawModel(*device_, frustum_);
        EXPECT_EQ(record().draws.size(), away);
    }
}

TEST_F(ModelDrawing, AStillModelDrawsAlikeWithoutItsMeshCopies) {
    const EmdDocument d = longStrip("Stone.jpg");
    model::Model kept;
    model::Model released;
    ASSERT_EQ(load(kept, d), gfx::kOk);
    ASSERT_EQ(load(released, d), gfx::kOk);
    released.releaseMeshCopies();
    EXPECT_TRUE(released.objects()[0].vertices.empty());
    EXPECT_TRUE(released.objects()[0].groups[0].indices.empty());
    lookFrom({600, 0.5f, -10}, {600, 0.5f, 0});
    std::vector<std::vector<std::uint16_t>> drawn[2];
    for (int i = 0; i < 2; ++i) {
        model::Model& m = i == 0 ? kept : released;
        const math::Vector3 lo = m.boundsMin();
        const math::Vector3 hi = m.boundsMax();
        m.setPosition((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
        const std::size_t mark = record().draws.size();
        m.drawModel(*device_, frustum_);
        for (const gfx::RecordedDraw* draw : drawsSince(mark)) {
            drawn[i].push_back(draw->indexList);
        }
    }
    EXPECT_FALSE(drawn[0].empty());
    EXPECT_EQ(drawn[0], drawn[1]);
    // A model with animations keeps what skinning needs.
    model::Model moving;
    ASSERT_EQ(load(moving, skinnedQuad()), gfx::kOk);
    ASSERT_EQ(moving.loadAnimation("fixture.esa", writeEsa(motion(2, 260, 66))), gfx::kOk);
    moving.releaseMeshCopies();
    EXPECT_FALSE(moving.objects()[0].vertices.empty());
}
