#include "model_scene.hpp"

using namespace fixtures;

namespace {

// The skinned quad's bone 1 moves from its rest at (0, 1, 0) to (0, 1, 0) + shift and turns by
// `degrees` about z between the keys at 0 and the duration.
EsaDocument swing(std::uint32_t duration, std::uint32_t interval, Vec3 shift, float degrees) {
    EsaDocument a = motion(2, duration, interval);
    for (std::size_t k = 0; k < a.tracks[1].positions.size(); ++k) {
        const float f = static_cast<float>(a.tracks[1].positions[k].time) / static_cast<float>(duration);
        a.tracks[1].positions[k].position = Vec3{0, 1, 0} + shift * f;
        a.tracks[1].rotations[k].rotation = axisAngle({0, 0, 1}, degrees * f);
    }
    return a;
}

}  // namespace

class ModelAnimation : public ModelScene {
  protected:
    void SetUp() override {
        ModelScene::SetUp();
        ASSERT_EQ(load(model_, skinnedQuad()), gfx::kOk);
    }
    gfx::Result add(const EsaDocument& a) { return model_.loadAnimation("clip.esa", writeEsa(a)); }
    model::Model model_;
};

TEST_F(ModelAnimation, TimeWrapsByTheDurationAndTheEndItselfIsKept) {
    ASSERT_EQ(add(motion(2, 2333, 100)), gfx::kOk);
    EXPECT_EQ(model_.animationDuration(), 2333.0f);
    EXPECT_EQ(model_.keyInterval(), 100.0f);
    model_.advanceAnimation(5000);
    EXPECT_EQ(model_.time(), 334.0f);
    EXPECT_TRUE(model_.needsSkinning());
    model_.setAnimationTime(2333);
    EXPECT_EQ(model_.time(), 2333.0f);
    model_.setAnimationTime(2333.5f);
    EXPECT_EQ(model_.time(), 0.5f);
    // Very long jumps wrap without stepping through every duration.
    model_.setAnimationTime(1.0e12f);
    EXPECT_GE(model_.time(), 0.0f);
    EXPECT_LE(model_.time(), 2333.0f);
    // Selecting, even the current clip, rewinds; indices out of range change nothing.
    model_.setAnimationTime(1000);
    model_.selectAnimation(0);
    EXPECT_EQ(model_.time(), 0.0f);
    model_.setAnimationTime(1000);
    model_.selectAnimation(1);
    model_.selectAnimation(-1);
    EXPECT_EQ(model_.time(), 1000.0f);
    EXPECT_EQ(model_.currentAnimation(), 0u);
}

TEST_F(ModelAnimation, ZeroDurationStaysAtTheFirstInstant) {
    ASSERT_EQ(add(motion(2, 0, 100)), gfx::kOk);
    model_.advanceAnimation(40);
    EXPECT_EQ(model_.time(), 0.0f);
    model_.skin();
    EXPECT_FALSE(model_.needsSkinning());
}

TEST_F(ModelAnimation, ModelsWithoutBonesIgnoreTime) {
    model::Model still;
    ASSERT_EQ(load(still, quad()), gfx::kOk);
    ASSERT_EQ(still.loadAnimation("none.esa", writeEsa(motion(0, 150, 100))), gfx::kOk);
    still.advanceAnimation(50);
    EXPECT_EQ(still.time(), 0.0f);
    EXPECT_FALSE(still.needsSkinning());
    // A mesh without weights keeps its loaded vertices when skinned all the same.
    const auto before = vertices(still.objects()[0].vertexBuffer);
    still.skin();
    const auto after = vertices(still.objects()[0].vertexBuffer);
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(render::MeshVertex)), 0);
}

TEST_F(ModelAnimation, KeysAreFoundByDivisionAndInterpolatedUnclamped) {
    // Keys at 0, 65, 131, 197 as in files whose interval of 66 was rounded per key.
    EsaDocument a = motion(2, 260, 66);
    const std::int32_t times[] = {0, 65, 131, 197, 260};
    ASSERT_EQ(a.tracks[1].positions.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        a.tracks[1].positions[k] = {times[k], Vec3{static_cast<float>(k) * 10, 0, 0}};
        a.tracks[1].rotations[k].time = times[k];
    }
    ASSERT_EQ(add(a), gfx::kOk);
    // 131.5 / 66 gives k = 1: between the keys at 65 and 131, a little past the second.
    model_.setAnimationTime(131.5f);
    model_.skin();
    const float f = (131.5f - 65.0f) / 66.0f;
    EXPECT_FLOAT_EQ(model_.bones()[1].pose.m[3][0], 10.0f + 10.0f * f);
    EXPECT_GT(f, 1.0f);
    // Time 0 poses the first keys exactly.
    model_.setAnimationTime(0);
    model_.skin();
    EXPECT_EQ(model_.bones()[1].pose.m[3][0], 0.0f);
    EXPECT_EQ(model_.bones()[1].pose, math::Matrix::identity());
}

TEST_F(ModelAnimation, ShortKeyListsUseTheirLastPairAndEqualTimesGiveNoNaN) {
    // Only two keys, both at 0, in a clip of 1050: every time past them uses that pair with f = 0.
    EsaDocument a = motion(2, 1050, 100);
    for (EsaTrack& t : a.tracks) {
        t.positions = {{0, {0, 1, 0}}, {0, {5, 1, 0}}};
        t.rotations = {{0, {}}, {0, {}}};
    }
    ASSERT_EQ(add(a), gfx::kOk);
    model_.setAnimationTime(900);
    model_.skin();
    const math::Matrix& pose = model_.bones()[1].pose;
    EXPECT_EQ(pose.m[3][0], 0.0f);
    for (const auto& row : pose.m) {
        for (float x : row) {
            EXPECT_FALSE(std::isnan(x));
        }
    }
}

TEST_F(ModelAnimation, SkinningMovesPositionsByWeightAndNormalsByTheFirstBone) {
    // Half way: bone 1 at (0, 1, 0) + (2, 0, 0), turned 45 degrees about z.
    ASSERT_EQ(add(swing(1050, 100, {4, 0, 0}, 90)), gfx::kOk);
    model_.setAnimationTime(525);
    model_.skin();
    const auto v = vertices(model_.objects()[0].vertexBuffer);
    // Position (1, 1, 0) has offset (1, 0, 0) from the bone: turned by 45 degrees it lands at
    // the bone plus (cos 45, sin 45, 0).
    const float c = std::sqrt(0.5f);
    EXPECT_NEAR(v[2].x, 2.0f + c, 1e-5f);
    EXPECT_NEAR(v[2].y, 1.0f + c, 1e-5f);
    // Normals are turned, not moved.
    EXPECT_NEAR(v[2].nz, 1.0f, 1e-6f);
    EXPECT_NEAR(v[2].nx, 0.0f, 1e-6f);
    // Coordinates and colours are never touched.
    EXPECT_EQ(v[2].u, 0.25f);
    EXPECT_EQ(v[2].colour, 0xFFFFFFFFu);
}

TEST_F(ModelAnimation, SkinningWaitsForADrawThatSeesTheModel) {
    ASSERT_EQ(add(swing(1050, 100, {4, 0, 0}, 0)), gfx::kOk);
    const auto rest = vertices(model_.objects()[0].vertexBuffer);
    model_.setAnimationTime(1000);
    EXPECT_EQ(std::memcmp(rest.data(), vertices(model_.objects()[0].vertexBuffer).data(), 4 * 56), 0);
    // Behind the camera: culled, so not skinned either.
    model_.setPosition(0, 0, -50);
    model_.drawModel(*device_, frustum_);
    EXPECT_TRUE(model_.needsSkinning());
    model_.setPosition(0, 0, 0);
    model_.drawModel(*device_, frustum_);
    EXPECT_FALSE(model_.needsSkinning());
    EXPECT_NEAR(vertices(model_.objects()[0].vertexBuffer)[0].x, 4.0f * 1000.0f / 1050.0f, 1e-4f);
    // A draw without time moving does not write the vertices again.
    const render::VertexBufferHandle h = model_.objects()[0].vertexBuffer;
    static_cast<render::MeshVertex*>(pool_.lockVertices(h))->x = -99.0f;
    pool_.unlockVertices(h);
    model_.drawModel(*device_, frustum_);
    EXPECT_EQ(vertices(h)[0].x, -99.0f);
    model_.advanceAnimation(1);
    model_.drawModel(*device_, frustum_);
    EXPECT_NE(vertices(h)[0].x, -99.0f);
}

TEST_F(ModelAnimation, AnimationsNeedTheirMeshFirst) {
    EXPECT_EQ(add(motion(1, 150, 100)), model::kEFail);  // one track for two bones
    EXPECT_EQ(model_.animationCount(), 0u);
    ASSERT_EQ(add(motion(2, 150, 100)), gfx::kOk);
    ASSERT_EQ(add(motion(2, 250, 100)), gfx::kOk);
    EXPECT_EQ(model_.animationCount(), 2u);
    EXPECT_EQ(model_.currentAnimation(), 0u);
    model_.selectAnimation(1);
    EXPECT_EQ(model_.animationDuration(), 250.0f);
}
