/*
 * Tests the blinking eye pairs on their ring: which picture a timer value shows, where placing
 * puts the corners, how blinks run out, and which states a draw uses and leaves behind. The
 * fixture makes the vertex buffers first; the tests then place the pairs, some step time with
 * update, and they read results from the pairs, the locked buffers or the recorded draws. Fixed
 * seeds or a constant source make the random placing repeatable.
 */
#include <cmath>

#include "effects/eye_ring.hpp"
#include "effects_scene.hpp"
#include "math/random.hpp"

namespace {

TEST(EyeFrame, ABlinkOpensHoldsAndCloses) {
    struct Case {
        float timer;
        int frame;
    };
    // The timer counts down from 24, so the rows follow a blink in time: up to picture 4 by 19.5,
    // held there until 4.2, then back down, where 3.9 gives 3 and 0.5 gives 0. Timers outside the
    // blink, such as -3 and 30, give 0.
    for (const Case& c : {Case{24.0f, 0}, Case{23.5f, 0}, Case{22.0f, 1}, Case{19.5f, 4}, Case{18.9f, 4},
                          Case{5.0f, 4}, Case{4.2f, 4}, Case{3.9f, 3}, Case{1.0f, 1}, Case{0.5f, 0},
                          Case{0.0f, 0}, Case{-3.0f, 0}, Case{30.0f, 0}}) {
        EXPECT_EQ(effects::eyeFrame(c.timer), c.frame) << c.timer;
    }
}

class EyeRingTest : public EffectsScene {
  protected:
    void SetUp() override {
        EffectsScene::SetUp();
        ring_.createBuffers(pool_);
    }
    std::vector<render::LitVertex> corners(const effects::EyePair& p) {
        auto* v = static_cast<render::LitVertex*>(pool_.lockVertices(p.vertexBuffer));
        // The four corners are copied out before the unlock, so callers never hold a pointer into
        // the pool's buffer.
        std::vector<render::LitVertex> out(v, v + 4);
        pool_.unlockVertices(p.vertexBuffer);
        return out;
    }
    effects::EyeRing ring_;
};

TEST_F(EyeRingTest, PairsStandOnTheRingFacingItsCentre) {
    for (const effects::EyePair& p : ring_.pairs()) {
        ASSERT_NE(pool_.vertexSlot(p.vertexBuffer), nullptr);
        EXPECT_EQ(pool_.vertexSlot(p.vertexBuffer)->vertexCount, 144u);
        // Creating the buffers does not place the pairs: timer and blink count stay at -1 until
        // placeAll.
        EXPECT_EQ(p.timer, -1.0f);
        EXPECT_EQ(p.blinksLeft, -1);
    }
    math::srand(99);
    ring_.placeAll();
    for (const effects::EyePair& p : ring_.pairs()) {
        EXPECT_GE(p.timer, 0.0f);
        EXPECT_LE(p.timer, 24.0f);
        EXPECT_GE(p.blinksLeft, 1);
        EXPECT_LE(p.blinksLeft, 6);
        const auto v = corners(p);
        // The right edge (u 0.01) on the circle, the left one 100 units further along its tangent,
        // 51 units tall between y -700 and -400.
        EXPECT_NEAR(std::hypot(v[2].x, v[2].z), 2800.0f, 0.01f);
        EXPECT_NEAR(std::hypot(v[0].x - v[2].x, v[0].z - v[2].z), 100.0f, 0.01f);
        // The dot product is the squared radius plus the part of the edge that runs along the
        // radius. On a tangent that part is 0, which leaves 2800 x 2800 = 7,840,000, where
        // neighbouring floats are 0.5 apart, hence the wide tolerance.
        EXPECT_NEAR(v[0].x * v[2].x + v[0].z * v[2].z, 2800.0f * 2800.0f, 1.0f);  // tangent: no radial part
        EXPECT_NEAR(v[1].y - v[0].y, 51.0f, 1e-3f);
        // The height range holds for the centre, 25.5 above the bottom corner, so the edges
        // themselves may reach -725.5 and -374.5.
        EXPECT_GE(v[0].y + 25.5f, -700.0f);
        EXPECT_LE(v[0].y + 25.5f, -400.0f);
        EXPECT_EQ(v[0].x, v[1].x);
        EXPECT_EQ(v[2].z, v[3].z);
        EXPECT_FLOAT_EQ(v[0].u, 0.99f);
        EXPECT_FLOAT_EQ(v[3].v, 0.01f);
        EXPECT_EQ(v[0].nz, 1.0f);
    }
}

TEST_F(EyeRingTest, PlacingKeepsItsUnusedDrawSoASeedGivesTheSameRing) {
    // Five values a pair when all are placed, four when a pair moves with a whole blink ahead.
    math::srand(5);
    ring_.placeAll();
    for (std::size_t i = 0; i < effects::kEyePairs; ++i) {
        // No blinks left and half a unit on the timer: one step of 1 ends the blink of every pair,
        // so all of them move in the same update.
        ring_.pair(i).blinksLeft = 0;
        ring_.pair(i).timer = 0.5f;
    }
    ring_.update(1.0f);
    const int next = math::rand();
    math::srand(5);
    // 60 draws for placing and 48 for moving make 108, so the 109th value must equal the one taken
    // above. One draw more or fewer anywhere breaks the match.
    for (int i = 0; i < 12 * 5 + 12 * 4; ++i) {
        math::rand();
    }
    EXPECT_EQ(math::rand(), next);
}

TEST_F(EyeRingTest, PlacingDrawsFromTheGivenSource) {
    ring_.useRandom(effects::RandomSource([] { return 0.0f; }));
    ring_.placeAll();
    for (const effects::EyePair& p : ring_.pairs()) {
        EXPECT_EQ(p.angle, 0.0f);
        EXPECT_EQ(p.timer, 0.0f);
        EXPECT_EQ(p.blinksLeft, 1);
        const auto v = corners(p);
        // Angle 0 puts the right edge at x 2800, z 0, and the left edge 100 further along +z. A
        // zero height draw gives the upper limit, -400, for the centre, and so -425.5 for the
        // bottom corner.
        EXPECT_FLOAT_EQ(v[2].x, 2800.0f);
        EXPECT_FLOAT_EQ(v[2].y, -425.5f);
        EXPECT_NEAR(v[0].z, 100.0f, 1e-3f);
    }
}

TEST_F(EyeRingTest, APairBlinksBlinksLeftPlusOneTimesThenMoves) {
    math::srand(1);
    ring_.placeAll();
    // A reference, so the later checks see what update does to the pair; angle and x are copies
    // from before the move.
    effects::EyePair& p = ring_.pair(0);
    p.timer = 24.0f;
    p.blinksLeft = 1;
    const float angle = p.angle;
    const float x = corners(p)[2].x;
    ring_.update(24.5f);  // the first blink runs out
    EXPECT_EQ(p.blinksLeft, 0);
    // The step overshot by 0.5, but the next blink starts from a full 24: the excess is not
    // carried over.
    EXPECT_EQ(p.timer, 24.0f);
    EXPECT_EQ(p.angle, angle);
    ring_.update(12.0f);
    EXPECT_EQ(p.frame, 4);
    ring_.update(12.5f);  // the second one: off to a new place with a whole blink ahead
    EXPECT_NE(p.angle, angle);
    EXPECT_NE(corners(p)[2].x, x);
    EXPECT_EQ(p.timer, 24.0f);
    EXPECT_GE(p.blinksLeft, 1);
    EXPECT_EQ(p.frame, 0);
}

TEST_F(EyeRingTest, DrawsEachPairCutOutThenLeavesAdditiveBlendingForTheEffectsAfter) {
    math::srand(1);
    ring_.placeAll();
    ring_.update(0.0f);
    device_->setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    // Differs from the Cull::None expected during the draws, so the check after them shows that
    // the ring does not leave its own cull mode behind.
    device_->setRenderState(gfx::RenderState::CullMode, gfx::Cull::Ccw);
    // Dim vertex colours are made white again at every draw.
    auto* v = static_cast<render::LitVertex*>(pool_.lockVertices(ring_.pairs()[3].vertexBuffer));
    v[1].colour = 0x10101010u;
    pool_.unlockVertices(ring_.pairs()[3].vertexBuffer);

    const std::size_t mark = record().draws.size();
    ring_.draw(renderer());
    ASSERT_EQ(record().draws.size(), mark + 12);
    for (std::size_t i = 0; i < 12; ++i) {
        const gfx::RecordedDraw& d = record().draws[mark + i];
        EXPECT_EQ(d.type, gfx::PrimitiveType::TriangleStrip);
        EXPECT_EQ(d.primitiveCount, 2u);
        for (const render::LitVertex& c : verticesOf(d)) {
            EXPECT_EQ(c.colour, 0xFFFFFFFFu) << i;
        }
        const gfx::StateBlock& s = d.state;
        EXPECT_EQ(s.renderState(gfx::RenderState::AlphaTestEnable), 1u);
        EXPECT_EQ(s.renderState(gfx::RenderState::AlphaRef), 5u);
        EXPECT_EQ(s.renderState(gfx::RenderState::AlphaBlendEnable), 0u);
        EXPECT_EQ(s.renderState(gfx::RenderState::CullMode), gfx::Cull::None);
        EXPECT_EQ(s.renderState(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
        EXPECT_EQ(s.renderState(gfx::RenderState::DestBlend), gfx::Blend::InvSrcAlpha);
        EXPECT_EQ(s.stageState(0, gfx::StageState::ColorOp), gfx::TextureOp::Modulate);
        EXPECT_EQ(s.stageState(0, gfx::StageState::AlphaOp), gfx::TextureOp::Modulate);
        EXPECT_EQ(s.stageState(0, gfx::StageState::AlphaArg1), gfx::TextureArg::Texture);
        EXPECT_EQ(s.stageState(0, gfx::StageState::AlphaArg2), gfx::TextureArg::Diffuse);
    }
    // Only the destination blend differs from the draws' blend factors: One in place of
    // InvSrcAlpha. Blending itself stays disabled, as set before the draw, so a later effect has
    // to enable it.
    EXPECT_EQ(renderState(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
    EXPECT_EQ(renderState(gfx::RenderState::DestBlend), gfx::Blend::One);
    EXPECT_EQ(renderState(gfx::RenderState::CullMode), gfx::Cull::Ccw);
    EXPECT_EQ(renderState(gfx::RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(renderState(gfx::RenderState::AlphaBlendEnable), 0u);
}

}  // namespace
