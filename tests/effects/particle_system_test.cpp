#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/particle_system.hpp"
#include "effects_scene.hpp"

namespace {

using effects::kFadeInAndOut;
using effects::Particle;

Particle aged(float age, float life, float peak, float fadeStart) {
    Particle p;
    p.active = true;
    p.age = age;
    p.life = life;
    p.peakAlpha = peak;
    p.fadeStart = fadeStart;
    return p;
}

TEST(ParticleBrightness, FadeInAndOutOrFullStrengthThenFadeTruncated) {
    struct Case {
        float age, life, peak, fadeStart;
        int expected;
    };
    const Case cases[] = {
        // A triangle over the life: 57.5 truncates to 57; the peak at half life; 0 at death.
        {0, 100, 115, kFadeInAndOut, 0},
        {25, 100, 115, kFadeInAndOut, 57},
        {50, 100, 115, kFadeInAndOut, 115},
        {75, 100, 115, kFadeInAndOut, 57},
        {100, 100, 115, kFadeInAndOut, 0},
        // Full strength up to the fade start, then linear to 0: 127.5 truncates to 127.
        {0, 40, 255, 30, 255},
        {30, 40, 255, 30, 255},
        {35, 40, 255, 30, 127},
        {40, 40, 255, 30, 0},
        // Outside 0..255 the value is clamped, never wrapped to a byte.
        {10, 40, 300, 30, 255},
        {45, 40, 255, 30, 0},
        {120, 100, 115, kFadeInAndOut, 0},
        // A fade that starts at death divides by zero: nothing, not garbage.
        {41, 40, 255, 40, 0},
        {0, 0, 255, kFadeInAndOut, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(effects::particleBrightness(aged(c.age, c.life, c.peak, c.fadeStart)), c.expected)
            << "age " << c.age << " life " << c.life << " fade " << c.fadeStart;
    }
}

// Smoke and fog fade in over min(size, 300) from the camera and out over the last 150 before the
// far plane; the fade scales the brightness before it is clamped and truncated.
TEST(ParticleBrightness, SoftParticlesFadeNearTheCameraAndTheFarPlane) {
    struct Case {
        float depth, size;
        int expected;  // brightness of a particle at 200 of full strength
    };
    const Case cases[] = {
        {-10, 175, 0},   {0, 175, 0},     {87.5f, 175, 100}, {175, 175, 200},
        {600, 175, 200}, {150, 925, 100}, {300, 925, 200},   {825, 925, 100},
        {900, 925, 0},   {950, 925, 0},   {100, 0, 0},  // no size: no reach to fade over, nothing rather than
                                                        // a NaN
    };
    for (const Case& c : cases) {
        EXPECT_EQ(effects::particleBrightness(aged(0, 40, 200, 30), effects::depthFade(c.depth, c.size)),
                  c.expected)
            << "depth " << c.depth << " size " << c.size;
    }
    // Past 255 the scaled value still clamps.
    EXPECT_EQ(effects::particleBrightness(aged(0, 40, 600, 30), effects::depthFade(150, 300)), 255);
}

class Emitter : public EffectsScene {
  protected:
    std::unique_ptr<effects::ParticleSystem> made(
        bool gravity, std::uint32_t capacity = 800,
        effects::ParticleShape shape = effects::ParticleShape::Square) {
        auto e = std::make_unique<effects::ParticleSystem>();
        e->init(capacity, gravity, pool_, shape);
        return e;
    }
};

// Twice the signed area of a triangle in the x-y plane: negative when it turns clockwise.
float twiceArea(const render::LitVertex& a, const render::LitVertex& b, const render::LitVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST_F(Emitter, AnOctagonHoldsTheWholeCircleOfItsPictureInSixTrianglesTurnedAsTheSquares) {
    const auto square = made(false, 10);
    const auto octagon = made(false, 10, effects::ParticleShape::Octagon);
    EXPECT_EQ(pool_.vertexSlot(octagon->vertexBuffer())->vertexCount, 10u * 18u);
    const auto q = octagon->quad();
    ASSERT_EQ(q.size(), 18u);
    const float squareTurn = twiceArea(square->quad()[0], square->quad()[1], square->quad()[2]);
    float area = 0.0f;
    for (std::size_t i = 0; i < q.size(); i += 3) {
        const float t = twiceArea(q[i], q[i + 1], q[i + 2]);
        EXPECT_GT(t * squareTurn, 0.0f) << "triangle " << i / 3 << " turns the other way";
        area += std::fabs(t) / 2.0f;
    }
    // Every corner on the square's outline, on the circle of radius 1 / cos 22.5 degrees: the
    // octagon whose sides touch the picture's circle, so nothing inside that circle is cut off.
    for (const render::LitVertex& v : q) {
        EXPECT_NEAR(std::max(std::fabs(v.x), std::fabs(v.y)), 1.0f, 1e-6f);
        EXPECT_NEAR(std::hypot(v.x, v.y), 1.0f / std::cos(std::numbers::pi_v<float> / 8.0f), 1e-5f);
        EXPECT_FLOAT_EQ(v.u, (v.x + 1.0f) / 2.0f);
        EXPECT_FLOAT_EQ(v.v, (1.0f - v.y) / 2.0f);
    }
    // 8 tan 22.5 degrees of the square's 4: the corners cut are a sixth of it.
    EXPECT_NEAR(area, 8.0f * std::tan(std::numbers::pi_v<float> / 8.0f), 1e-4f);

    octagon->spawn(0, 0, 100, 0, 0, 0, 1, 3, 3, 10, 200, 5);
    octagon->update(1);
    octagon->draw(90, 0, renderer());
    const gfx::RecordedDraw& d = record().draws.back();
    EXPECT_EQ(d.primitiveCount, 6u);
    const auto v = verticesOf(d);
    ASSERT_EQ(v.size(), 18u);
    EXPECT_NEAR(v[0].x, 3.0f * q[0].x, 1e-4f);
    EXPECT_NEAR(v[0].y, 3.0f * q[0].y, 1e-4f);
    EXPECT_NEAR(v[0].z, 100.0f, 1e-4f);
}

TEST_F(Emitter, CapacityIsClampedAndTheBufferHoldsSixVerticesAParticle) {
    for (auto [asked, kept] : {std::pair{800u, 800u}, std::pair{5000u, 800u}, std::pair{10u, 10u}}) {
        auto e = made(false, asked);
        EXPECT_EQ(e->capacity(), kept);
        ASSERT_NE(pool_.vertexSlot(e->vertexBuffer()), nullptr);
        EXPECT_EQ(pool_.vertexSlot(e->vertexBuffer())->vertexCount, kept * 6);
        EXPECT_EQ(pool_.vertexSlot(e->vertexBuffer())->stride, 36u);
    }
}

TEST_F(Emitter, GravityActsBeforeTheMoveAndOnlyWithGravityOn) {
    for (bool gravity : {true, false}) {
        auto e = made(gravity);
        e->spawn(0, 0, 0, 1, 2, 0, 10, 1, 1, 100, 255, kFadeInAndOut);
        e->update(1);
        const Particle& p = *e->particle(0);
        EXPECT_FLOAT_EQ(p.velocity.y, gravity ? 1.92f : 2.0f);
        EXPECT_FLOAT_EQ(p.position.y, gravity ? 19.2f : 20.0f);
        EXPECT_FLOAT_EQ(p.position.x, 10.0f);
        EXPECT_FLOAT_EQ(p.age, 1.0f);
    }
}

TEST_F(Emitter, AParticleDiesOnlyOnceItsAgePassesItsLifeAndFreesItsEntry) {
    auto e = made(false);
    e->spawn(0, 0, 0, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);
    e->spawn(0, 0, 0, 0, 0, 0, 1, 1, 1, 100, 255, kFadeInAndOut);
    e->update(5);
    EXPECT_TRUE(e->particle(0)->active);
    e->update(5);  // age 10 is not past a life of 10
    EXPECT_TRUE(e->particle(0)->active);
    EXPECT_EQ(e->liveCount(), 2u);
    e->update(5);
    EXPECT_FALSE(e->particle(0)->active);
    EXPECT_EQ(e->liveCount(), 1u);
    // The freed entry is the first one the next spawn takes.
    e->spawn(7, 0, 0, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);
    EXPECT_TRUE(e->particle(0)->active);
    EXPECT_FLOAT_EQ(e->particle(0)->position.x, 7.0f);
    EXPECT_FLOAT_EQ(e->particle(0)->age, 0.0f);
}

TEST_F(Emitter, AFullEmitterDropsFurtherSpawns) {
    auto e = made(false);
    for (int i = 0; i < 801; ++i) {
        e->spawn(static_cast<float>(i), 0, 0, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);
    }
    EXPECT_EQ(e->liveCount(), 800u);
    EXPECT_FLOAT_EQ(e->particle(799)->position.x, 799.0f);
    auto small = made(false, 3);
    for (int i = 0; i < 4; ++i) {
        small->spawn(0, 0, 0, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);
    }
    EXPECT_EQ(small->liveCount(), 3u);
    EXPECT_FALSE(small->particle(3)->active);
}

TEST_F(Emitter, DrawsTheLiveParticlesPackedAsCameraFacingSquaresInOneCall) {
    auto e = made(false);
    // Three particles ahead of the camera; the middle one dies before the draw.
    e->spawn(0, 0, 100, 0, 0, 0, 1, 2, 6, 10, 200, 5);
    e->spawn(50, 0, 100, 0, 0, 0, 1, 1, 1, 1, 200, 5);
    e->spawn(-30, 10, 100, 0, 0, 0, 1, 4, 4, 100, 100, kFadeInAndOut);
    e->update(2);
    const std::size_t mark = record().draws.size();
    e->draw(90, 0, renderer());
    ASSERT_EQ(record().draws.size(), mark + 1);
    const gfx::RecordedDraw& d = record().draws.back();
    EXPECT_EQ(d.type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(d.primitiveCount, 4u);
    EXPECT_EQ(d.fvf, render::kLitVertexFormat);
    const auto v = verticesOf(d);
    ASSERT_EQ(v.size(), 12u);
    // Yaw 90, pitch 0 faces a camera looking down +z: the square lies in x-y, half side
    // 2 + (6 - 2) x 2 / 10 = 2.8, full strength 200 in all four channels.
    EXPECT_NEAR(v[0].x, -2.8f, 1e-4f);
    EXPECT_NEAR(v[0].y, -2.8f, 1e-4f);
    EXPECT_NEAR(v[0].z, 100.0f, 1e-4f);
    EXPECT_NEAR(v[3].x, 2.8f, 1e-4f);
    EXPECT_NEAR(v[3].y, 2.8f, 1e-4f);
    EXPECT_EQ(v[0].colour, 0xC8C8C8C8u);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
    // The third particle follows at once: age 2 of 100 rising, 2 x 100 / 50 = 4.
    EXPECT_NEAR(v[6].x, -34.0f, 1e-4f);
    EXPECT_NEAR(v[6].y, 6.0f, 1e-4f);
    EXPECT_EQ(v[6].colour, 0x04040404u);
}

TEST_F(Emitter, ParticlesInTheCameraPlaneAreSkippedAndAnEmptyDrawIssuesNoCall) {
    auto e = made(false);
    e->spawn(5, 0, 0, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);  // view depth exactly 0
    e->update(1);
    const std::size_t mark = record().draws.size();
    const std::size_t calls = record().calls.size();
    e->draw(90, 0, renderer());
    EXPECT_EQ(record().draws.size(), mark);
    e->update(20);
    EXPECT_EQ(e->liveCount(), 0u);
    e->draw(90, 0, renderer());
    EXPECT_EQ(record().draws.size(), mark);
    for (const std::string& c : record().callsSince(calls)) {
        EXPECT_EQ(c.rfind("SetTexture", 0), std::string::npos) << c;
        EXPECT_EQ(c.rfind("SetStreamSource", 0), std::string::npos) << c;
    }
}

TEST_F(Emitter, TheDrawLeavesBlendDepthAndLightingStatesToTheCaller) {
    auto e = made(false);
    e->spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 255, kFadeInAndOut);
    e->update(1);
    const std::size_t calls = record().calls.size();
    e->draw(90, 0, renderer());
    for (const std::string& c : record().callsSince(calls)) {
        EXPECT_EQ(c.rfind("SetRenderState", 0), std::string::npos) << c;
        EXPECT_EQ(c.rfind("SetTextureStageState", 0), std::string::npos) << c;
    }
    // Without a texture the stage is cleared: the squares draw white, modulated by brightness.
    EXPECT_EQ(record().draws.back().textureIds[0], -1);
}

// Black light adds nothing: where the blend adds, particles drawn black are left out of the draw;
// under any other blend they are drawn, since black there covers what lies behind.
TEST_F(Emitter, BlackParticlesAreLeftOutOnlyWhereTheBlendAdds) {
    auto e = made(false);
    e->spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 200, kFadeInAndOut);  // at age 0: black
    e->spawn(5, 0, 100, 0, 0, 0, 1, 1, 1, 10, 200, 5);              // full strength
    struct Case {
        std::uint32_t blending, destination;
        std::uint32_t squares;
    };
    for (const Case& c :
         {Case{1, gfx::Blend::One, 1}, Case{1, gfx::Blend::InvSrcAlpha, 2}, Case{0, gfx::Blend::One, 2}}) {
        device_->setRenderState(gfx::RenderState::AlphaBlendEnable, c.blending);
        device_->setRenderState(gfx::RenderState::DestBlend, c.destination);
        const std::size_t mark = record().draws.size();
        e->draw(90, 0, renderer());
        ASSERT_EQ(record().draws.size(), mark + 1);
        EXPECT_EQ(record().draws.back().primitiveCount, 2 * c.squares) << c.blending << " " << c.destination;
        EXPECT_EQ(verticesOf(record().draws.back())[0].colour, c.squares == 1 ? 0xC8C8C8C8u : 0u);
    }
    // Nothing but black: no draw at all.
    auto dark = made(false);
    dark->spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 200, kFadeInAndOut);
    device_->setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    const std::size_t mark = record().draws.size();
    dark->draw(90, 0, renderer());
    EXPECT_EQ(record().draws.size(), mark);
}

// The pixels a draw would shade, counted before it: each square as the projection sizes it,
// clipped to the viewport, with what lies behind the camera or shines black left out.
TEST_F(Emitter, TheCoverageCountsEachSquareClippedToTheViewport) {
    math::Matrix view;
    math::lookAtMatrix(view, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // 90 degrees across a square viewport: at depth d the viewport spans 2 d, 200 pixels.
    math::Matrix projection = math::identity();
    projection.m[2][2] = 1000.0f / 999.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -1000.0f / 999.0f;
    projection.m[3][3] = 0.0f;
    const gfx::Viewport viewport{0, 0, 200, 200, 0, 1};
    struct Case {
        const char* what;
        float x, y, z, size, peak, fadeStart;
        double pixels;
    };
    const Case cases[] = {
        {"centred, a tenth of the width", 0, 0, 100, 10, 200, 5, 20.0 * 20.0},
        {"twice as far, a quarter of that", 0, 0, 200, 10, 200, 5, 10.0 * 10.0},
        {"half off the right edge", 100, 0, 100, 10, 200, 5, 10.0 * 20.0},
        {"larger than the view", 0, 0, 10, 50, 200, 5, 200.0 * 200.0},
        {"wholly off to the side", 300, 0, 100, 10, 200, 5, 0.0},
        {"behind the camera", 0, 0, -100, 10, 200, 5, 0.0},
        {"black at its birth", 0, 0, 100, 10, 200, kFadeInAndOut, 0.0},
    };
    for (const Case& c : cases) {
        auto e = made(false, 1);
        e->spawn(c.x, c.y, c.z, 0, 0, 0, 1, c.size, c.size, 10, c.peak, c.fadeStart);
        EXPECT_NEAR(e->coverage(view, projection, viewport).pixels, c.pixels, 0.5) << c.what;
    }
    // Overlaps count once per particle, as the draw shades them.
    auto two = made(false);
    two->spawn(0, 0, 100, 0, 0, 0, 1, 10, 10, 10, 200, 5);
    two->spawn(0, 0, 100, 0, 0, 0, 1, 10, 10, 10, 200, 5);
    EXPECT_NEAR(two->coverage(view, projection, viewport).pixels, 800.0, 0.5);
    // The area holds every square.
    two->spawn(50, -50, 100, 0, 0, 0, 1, 10, 10, 10, 200, 5);
    const effects::Coverage c = two->coverage(view, projection, viewport);
    EXPECT_NEAR(c.area.left, 90.0f, 1e-3f);
    EXPECT_NEAR(c.area.top, 90.0f, 1e-3f);
    EXPECT_NEAR(c.area.right, 160.0f, 1e-3f);
    EXPECT_NEAR(c.area.bottom, 160.0f, 1e-3f);
    EXPECT_EQ(c.squares, 3u);
}

}  // namespace
