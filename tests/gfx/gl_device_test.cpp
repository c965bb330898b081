/*
 * Draws small scenes through the GL device and checks the pixels that come back, along with its
 * memory use, refusals and reported capabilities. The fixture's tests share one offscreen driver
 * but make their own devices, so no render state passes from one test to the next. A picture test
 * sets state, clears, draws between beginScene and endScene, and then presentAndRead shows the
 * frame and returns its pixels for comparison. Two memory tests compare the process's resident
 * size before and after a load. The last test builds a driver of its own, with a callback that
 * counts the contexts it hands out.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "gl_test_support.hpp"
#include "platform/gfx/format_info.hpp"
#include "platform/gfx/gl/gl_device.hpp"
#include "support/gl_test.hpp"

namespace {

using namespace gfxtest;
using gfx::Format;
using gfx::RenderState;
using gfx::StageState;

// The driver is made once for the suite and is null if that failed, with the reason in
// driverError_. Devices come from device() and belong to the test that asked, so they are gone
// before the driver is deleted.
class GlDeviceTest : public ::testing::Test {
  protected:
    // release() hands ownership to the raw static pointer, which TearDownTestSuite deletes. A
    // failure is only recorded here and is dealt with by SetUp.
    static void SetUpTestSuite() { driver_ = fixtures::offscreenDriver(64, 64, driverError_).release(); }
    static void TearDownTestSuite() {
        delete driver_;  // NOLINT: the suite's one driver, made in SetUpTestSuite
        driver_ = nullptr;
    }
    // Runs before each test body. device() dereferences driver_ without a check, so a missing
    // driver has to end the test here.
    void SetUp() override {
        if (driver_ == nullptr) {
            fixtures::skipOrFailWithoutGl(driverError_);
        }
    }

    // The 64 by 64 size is what the pixel positions and full-screen quads in the tests count on.
    std::unique_ptr<gfx::Device> device(Format format = Format::X8R8G8B8, gfx::MultiSampleType samples = 0) {
        return offscreenDevice(*driver_, 64, 64, format, samples);
    }

    // A device with `samples`, or none when it cannot be made.
    std::unique_ptr<gfx::Device> offscreenDeviceQuiet(gfx::MultiSampleType samples) {
        gfx::PresentParameters p = fixtures::offscreenParameters({64, 64, Format::X8R8G8B8, false, samples});
        std::unique_ptr<gfx::Device> made;
        // The result code is dropped on purpose: a refused sample count leaves the pointer empty,
        // and that is what the caller looks at.
        driver_->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, made);
        return made;
    }

    // Makes a one-level texture and fills it from tightly packed rows, top row first. argb must
    // hold w * h texels, and the format must take four bytes a texel, since the copy does no
    // conversion.
    static gfx::TexturePtr texture(gfx::Device& d, std::uint32_t w, std::uint32_t h,
                                   const std::vector<std::uint32_t>& argb, Format format = Format::A8R8G8B8) {
        gfx::TexturePtr t;
        EXPECT_EQ(d.createTexture(w, h, 1, 0, format, gfx::Pool::Managed, t), gfx::kOk);
        gfx::LockedRect rect;
        EXPECT_EQ(t->lockRect(0, rect, 0), gfx::kOk);
        for (std::uint32_t y = 0; y < h; ++y) {
            // The source advances by w texels and the target by the locked pitch, which may be
            // more than w * 4. One copy of the whole block would shift the rows whenever the two
            // differ.
            std::memcpy(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch, &argb[y * w], w * 4);
        }
        EXPECT_EQ(t->unlockRect(0), gfx::kOk);
        return t;
    }

    // Static because gtest makes a new fixture object for each test, while the driver has to
    // outlast them all.
    static gfx::Driver* driver_;
    static std::string driverError_;
};

gfx::Driver* GlDeviceTest::driver_ = nullptr;
std::string GlDeviceTest::driverError_;

// Edges are half open: a quad from (10, 20) to (30, 40) fills columns 10 to 29 and rows 20 to 39.
// The checks take two opposite corner pixels inside and the neighbours just outside, so an offset
// of a single pixel shows.
TEST_F(GlDeviceTest, ScreenQuadCoversExactlyItsPixelsAndIsWhiteWithoutTexture) {
    auto d = device();
    ASSERT_TRUE(d);
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    d->beginScene();
    drawStrip(*d, makeBuffer(*d, screenQuad(10, 20, 30, 40, 0xFFFFFFFF), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    // No texture on stage 0 samples white, so the vertex colour shows unchanged.
    drawStrip(*d, makeBuffer(*d, screenQuad(40, 5, 50, 15, 0xFFFF0000), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "untextured_quads");
    EXPECT_EQ(at(f, 10, 20), 0xFFFFFFu);
    EXPECT_EQ(at(f, 29, 39), 0xFFFFFFu);
    EXPECT_EQ(at(f, 9, 20), 0u);
    EXPECT_EQ(at(f, 30, 20), 0u);
    EXPECT_EQ(at(f, 10, 19), 0u);
    EXPECT_EQ(at(f, 10, 40), 0u);
    EXPECT_EQ(at(f, 45, 10), 0xFF0000u);
}

// The normal (0, 0, -1) points straight against the light's direction, so the light counts in
// full. White times (1, 0.5, 0.25) gives 255, 127.5 and 63.75, hence 255, 128 and 64 with a
// tolerance of one. Taking the material's 0.1 instead would give about 26 in red.
TEST_F(GlDeviceTest, LitWhiteVertexQuadTakesTheLightsColour) {
    auto d = device();
    ASSERT_TRUE(d);
    // Identity transforms: the quad faces the viewer, who looks along +z.
    const std::vector<LitVertex> quad = {{-0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                         {-0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                         {0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1},
                                         {0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0}};
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    light.direction = {0.0f, 0.0f, 1.0f};
    d->setLight(0, light);
    d->lightEnable(0, true);
    gfx::Material m;
    m.diffuse = {0.1f, 0.1f, 0.1f, 1.0f};  // the vertex colour is the diffuse source, not this
    d->setMaterial(m);
    // Winding is not what is tested here, so culling is off and cannot hide the quad.
    d->setRenderState(RenderState::CullMode, gfx::Cull::None);
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    d->beginScene();
    drawStrip(*d, makeBuffer(*d, quad, kLitFvf), kLitFvf, sizeof(LitVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "lit_quad");
    const std::uint32_t c = at(f, 32, 32);
    EXPECT_EQ(channel(c, 16), 255);
    EXPECT_NEAR(channel(c, 8), 128, 1);
    EXPECT_NEAR(channel(c, 0), 64, 1);
    // The quad spans -0.5 to 0.5, which is pixels 16 to 48 of 64, so (4, 4) still has the clear
    // colour.
    EXPECT_EQ(at(f, 4, 4), 0u);
}

TEST_F(GlDeviceTest, TexturesReadTheTopRowAtVZeroAndAnEmptyStageOnePassesThrough) {
    auto d = device();
    ASSERT_TRUE(d);
    // Top row red, bottom row green.
    auto t = texture(*d, 2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00});
    d->setTexture(0, t);
    // Stage 1 is told to multiply by a texture but none is bound to it. The colours of stage 0
    // must come through unchanged; reading the missing texture as black would turn the frame
    // black.
    d->setTextureStageState(1, StageState::ColorOp, gfx::TextureOp::Modulate);
    d->setTextureStageState(1, StageState::ColorArg1, gfx::TextureArg::Texture);
    d->setTextureStageState(1, StageState::ColorArg2, gfx::TextureArg::Current);
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    d->beginScene();
    drawStrip(*d, makeBuffer(*d, screenQuad(0, 0, 64, 64, 0xFFFFFFFF), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "stage1_passthrough");
    // The two texel rows are stretched over 64 pixel rows, 32 each. Rows 8 and 56 lie well inside
    // their halves, away from the border between them.
    EXPECT_EQ(at(f, 32, 8), 0xFF0000u);
    EXPECT_EQ(at(f, 32, 56), 0x00FF00u);
}

TEST_F(GlDeviceTest, SixteenBitBackBufferReallyQuantises) {
    const std::uint32_t colour = 0xFF858A8F;
    // Rounds an 8-bit channel to the nearest of the levels that the given bits can hold, then
    // widens it back to 8 bits. For 0x8F in 5 bits: 143 / 255 * 31 is 17.4, so level 17, and 17 *
    // 255 / 31 gives 140.
    auto expected565 = [](int v, int bits) {
        const int levels = (1 << bits) - 1;
        const int q = static_cast<int>(std::lround(v / 255.0 * levels));
        return static_cast<int>(std::lround(q * 255.0 / levels));
    };
    for (Format format : {Format::X8R8G8B8, Format::R5G6B5}) {
        auto d = device(format);
        ASSERT_TRUE(d);
        d->clear(gfx::ClearFlags::Target, colour, 1.0f, 0);
        const auto f = presentAndRead(*d, format == Format::R5G6B5 ? "clear_r5g6b5" : "clear_x8r8g8b8");
        const std::uint32_t c = at(f, 10, 10);
        if (format == Format::X8R8G8B8) {
            EXPECT_EQ(c, colour & 0xFFFFFF);
        } else {
            EXPECT_NEAR(channel(c, 16), expected565(0x85, 5), 1);
            EXPECT_NEAR(channel(c, 8), expected565(0x8A, 6), 1);
            EXPECT_NEAR(channel(c, 0), expected565(0x8F, 5), 1);
            // Red 133 becomes 132 and green 138 stays 138, both within the tolerance of the
            // unrounded colour. Blue going from 143 to 140, and this comparison of the whole
            // colour, are what tell a real 16-bit buffer from a 32-bit one.
            EXPECT_NE(c, colour & 0xFFFFFF);
        }
    }
}

TEST_F(GlDeviceTest, GammaRampIsAPerChannelLookupInThePresentPass) {
    auto d = device();
    ASSERT_TRUE(d);
    gfx::GammaRamp ramp = gfx::GammaRamp::identity();
    for (int i = 0; i < 256; ++i) {
        // Ramp entries are 16 bits wide, and a factor of 257 takes 0..255 exactly onto 0..65535.
        // Green is inverted: an input of 0x60, or 96, gives 159 * 257, which shows as 159.
        ramp.green[i] = static_cast<std::uint16_t>((255 - i) * 257);
        // A constant output whatever the input: 0x4000 is a quarter of the range, so blue shows as
        // 64 although it was cleared to 0x40 by way of another entry of the ramp.
        ramp.blue[i] = 0x4000;
    }
    d->setGammaRamp(gfx::GammaFlags::Calibrate, ramp);
    d->clear(gfx::ClearFlags::Target, 0xFF806040, 1.0f, 0);
    const auto f = presentAndRead(*d, "gamma_lookup");
    const std::uint32_t c = at(f, 5, 5);
    // Red keeps its identity entries, so a ramp applied to the wrong channel would be noticed
    // here.
    EXPECT_EQ(channel(c, 16), 0x80);
    EXPECT_EQ(channel(c, 8), 255 - 0x60);
    EXPECT_NEAR(channel(c, 0), 64, 1);
}

// With the identity ramp and no scaling the frame is copied to the window rather than drawn
// through the ramp; both ways must show the same picture, the rows the same way up.
TEST_F(GlDeviceTest, ACopiedPresentShowsWhatThePresentPassShows) {
    std::vector<ScreenVertex> quad = screenQuad(0, 0, 64, 64, 0xFFFF0000);
    // Four different corner colours make the picture vary both across and down, so a mirrored or
    // flipped copy cannot match by chance.
    quad[1].colour = 0xFF00FF40;
    quad[2].colour = 0xFF2040FF;
    quad[3].colour = 0xFFFFFFFF;
    // Renders the same quad on a new device, with the ramp deciding which way it is presented. The
    // lambda returns a value, so ASSERT cannot be used in it; a missing device yields an empty
    // copy, which the caller's checks on the pixels catch.
    auto frame = [&](Format format, gfx::MultiSampleType samples, bool identity, const char* name) {
        auto d = device(format, samples);
        EXPECT_TRUE(d);
        if (!d) {
            return gfx::FrontBufferCopy{};
        }
        gfx::GammaRamp ramp = gfx::GammaRamp::identity();
        if (!identity) {
            ramp.red[0] = 1;  // shows nowhere in the 8-bit picture, but asks for the ramp's pass
        }
        d->setGammaRamp(gfx::GammaFlags::Calibrate, ramp);
        d->setRenderState(RenderState::CullMode, gfx::Cull::None);
        d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        d->beginScene();
        drawStrip(*d, makeBuffer(*d, quad, kScreenFvf), kScreenFvf, sizeof(ScreenVertex));
        d->endScene();
        return presentAndRead(*d, name);
    };
    // Run without and with multisampling, since a multisampled frame must also be resolved on its
    // way to the window, on either path.
    for (gfx::MultiSampleType samples : {0u, 4u}) {
        const auto drawn =
            frame(Format::X8R8G8B8, samples, false, samples ? "present_pass_ms" : "present_pass");
        const auto copied =
            frame(Format::X8R8G8B8, samples, true, samples ? "present_copy_ms" : "present_copy");
        ASSERT_FALSE(drawn.pixels.empty());
        EXPECT_NE(at(drawn, 2, 2), at(drawn, 2, 61));  // the rows differ, so turning them over would show
        ASSERT_EQ(copied.pixels.size(), drawn.pixels.size());
        EXPECT_TRUE(copied.pixels == drawn.pixels) << samples << " samples";
    }
}

TEST_F(GlDeviceTest, CounterClockwiseCullingAndTheDepthTest) {
    auto d = device();
    // No cull mode is set before the first draw, so the triangles also check that a new device
    // culls counter-clockwise faces by default.
    ASSERT_TRUE(d);
    // Left triangle clockwise on the y-down screen (kept), right one counter-clockwise (culled).
    const std::vector<ScreenVertex> tris = {
        {4, 4, 0.5f, 1, 0xFFFFFFFF, 0, 0},   {28, 4, 0.5f, 1, 0xFFFFFFFF, 0, 0},
        {4, 28, 0.5f, 1, 0xFFFFFFFF, 0, 0},  {36, 4, 0.5f, 1, 0xFFFFFFFF, 0, 0},
        {36, 28, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {60, 4, 0.5f, 1, 0xFFFFFFFF, 0, 0},
    };
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    d->beginScene();
    auto vb = makeBuffer(*d, tris, kScreenFvf);
    d->setVertexShader(kScreenFvf);
    d->setStreamSource(0, vb, sizeof(ScreenVertex));
    EXPECT_EQ(d->drawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), gfx::kOk);
    // Depth: a near red quad, then a far blue one over it; then blue again with the test off.
    d->setRenderState(RenderState::CullMode, gfx::Cull::None);
    drawStrip(*d, makeBuffer(*d, screenQuad(0, 40, 64, 64, 0xFFFF0000, 0.2f), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    drawStrip(*d, makeBuffer(*d, screenQuad(0, 40, 32, 64, 0xFF0000FF, 0.8f), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    // This blue quad lies at the same depth of 0.8 as the one just rejected, behind the red at
    // 0.2. It can show only because the depth test no longer applies.
    d->setRenderState(RenderState::ZEnable, gfx::ZBuffer::False);
    drawStrip(*d, makeBuffer(*d, screenQuad(32, 40, 64, 64, 0xFF0000FF, 0.8f), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "cull_depth");
    EXPECT_EQ(at(f, 8, 8), 0xFFFFFFu);
    EXPECT_EQ(at(f, 40, 8), 0u);
    EXPECT_EQ(at(f, 10, 50), 0xFF0000u);
    EXPECT_EQ(at(f, 50, 50), 0x0000FFu);
}

TEST_F(GlDeviceTest, AlphaTestDiscardsAndBlendingMixes) {
    auto d = device();
    ASSERT_TRUE(d);
    // Left texel nearly transparent, right one opaque.
    auto t = texture(*d, 2, 1, {0x20FFFFFF, 0xFFFFFFFF});
    d->setTexture(0, t);
    d->setTextureStageState(0, StageState::AlphaOp, gfx::TextureOp::Modulate);
    d->setTextureStageState(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse);
    d->setRenderState(RenderState::AlphaTestEnable, 1);
    // The texel's alpha is multiplied by the vertex alpha of 255, so it stays as it is: 0x20 is
    // 32, below 48, and is discarded, while 255 passes.
    d->setRenderState(RenderState::AlphaRef, 48);
    d->setRenderState(RenderState::AlphaFunc, gfx::Cmp::GreaterEqual);
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF0000FF, 1.0f, 0);
    d->beginScene();
    drawStrip(*d, makeBuffer(*d, screenQuad(0, 0, 64, 32, 0xFFFFFFFF), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    d->setRenderState(RenderState::AlphaTestEnable, 0);
    // Without a texture the stage samples white, so the second quad is blended by its vertex alpha
    // alone.
    d->setTexture(0, nullptr);
    d->setRenderState(RenderState::AlphaBlendEnable, 1);
    // The source alpha 0x80 is 128 / 255, about 0.502. Red becomes 255 * 0.502, or 128, and the
    // blue of the clear colour keeps the other 0.498, or 127.
    d->setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d->setRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    drawStrip(*d, makeBuffer(*d, screenQuad(0, 32, 64, 64, 0x80FF0000), kScreenFvf), kScreenFvf,
              sizeof(ScreenVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "alpha_test_blend");
    EXPECT_EQ(at(f, 8, 16), 0x0000FFu);   // discarded: the clear colour stays
    EXPECT_EQ(at(f, 56, 16), 0xFFFFFFu);  // opaque texel drawn
    const std::uint32_t mixed = at(f, 32, 48);
    EXPECT_NEAR(channel(mixed, 16), 128, 2);
    EXPECT_NEAR(channel(mixed, 0), 127, 2);
}

TEST_F(GlDeviceTest, LinearTableFogFollowsEyeDepth) {
    auto d = device();
    ASSERT_TRUE(d);
    gfx::Matrix projection = gfx::Matrix::identity();
    // The quad at eye depth 5 lands at clip depth 0.25. The two differ widely on purpose: fog
    // worked out from 0.25 would hardly tint the quad, leaving red near 249 instead of 128.
    projection.m[2][2] = 1.0f / 20.0f;  // eye depth 0..20 to clip depth 0..1
    d->setTransform(gfx::TransformType::Projection, projection);
    // Lighting is off so that the white vertex colour reaches the fog unchanged; no light is set
    // in this test.
    d->setRenderState(RenderState::Lighting, 0);
    d->setRenderState(RenderState::CullMode, gfx::Cull::None);
    d->setRenderState(RenderState::FogEnable, 1);
    d->setRenderState(RenderState::FogTableMode, gfx::FogMode::Linear);
    // Render states are 32-bit integers, so a float is passed as its bit pattern. A plain
    // conversion to an integer would hand over a different value.
    d->setRenderState(RenderState::FogStart, gfx::floatBits(0.0f));
    d->setRenderState(RenderState::FogEnd, gfx::floatBits(10.0f));
    d->setRenderState(RenderState::FogColor, 0xFF00FF00);
    const std::vector<LitVertex> quad = {{-1, -1, 5, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                         {-1, 1, 5, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                         {1, -1, 5, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                         {1, 1, 5, 0, 0, -1, 0xFFFFFFFF, 0, 0}};
    d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    d->beginScene();
    drawStrip(*d, makeBuffer(*d, quad, kLitFvf), kLitFvf, sizeof(LitVertex));
    d->endScene();
    const auto f = presentAndRead(*d, "linear_fog");
    const std::uint32_t c = at(f, 32, 32);
    // The share of the quad's own colour is (end - depth) / (end - start), here (10 - 5) / 10.
    // Green is full in both white and the fog colour, so it stays at 255.
    EXPECT_NEAR(channel(c, 16), 128, 2);  // half way from 0 to 10: half white, half green
    EXPECT_EQ(channel(c, 8), 255);
    EXPECT_NEAR(channel(c, 0), 128, 2);
}

// GL counts texture rows from the bottom, while this interface counts them from the top. A target
// drawn and sampled without allowing for that would appear upside down, which the uneven green and
// red halves reveal.
TEST_F(GlDeviceTest, RenderTargetTextureIsSampledUprightAndMultisamplingResolves) {
    for (gfx::MultiSampleType samples : {0u, 4u}) {
        auto d = device(Format::X8R8G8B8, samples);
        ASSERT_TRUE(d);
        gfx::TexturePtr target;
        ASSERT_EQ(d->createTexture(32, 32, 1, gfx::Usage::RenderTarget, Format::X8R8G8B8, gfx::Pool::Default,
                                   target),
                  gfx::kOk);
        gfx::SurfacePtr targetSurface, depth, back, backDepth;
        ASSERT_EQ(target->getSurfaceLevel(0, targetSurface), gfx::kOk);
        ASSERT_EQ(d->createDepthStencilSurface(32, 32, Format::D24X8, 0, depth), gfx::kOk);
        // The back buffer and its depth surface are fetched before the switch, because they are
        // needed to switch back.
        d->getRenderTarget(back);
        d->getDepthStencilSurface(backDepth);

        ASSERT_EQ(d->setRenderTarget(targetSurface, depth), gfx::kOk);
        gfx::Viewport vp;
        d->getViewport(vp);
        // Setting a render target also resets the viewport to that target's size, from 64 to 32
        // here.
        EXPECT_EQ(vp.width, 32u);
        d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFFFF0000, 1.0f, 0);
        d->beginScene();
        drawStrip(*d, makeBuffer(*d, screenQuad(0, 0, 32, 16, 0xFF00FF00), kScreenFvf), kScreenFvf,
                  sizeof(ScreenVertex));
        d->endScene();
        // The texture must stop being the render target before it is sampled. The switch also has
        // to bring back the 64-pixel viewport, or the lower check at row 54 would fall outside the
        // drawn area.
        ASSERT_EQ(d->setRenderTarget(back, backDepth), gfx::kOk);

        d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        d->beginScene();
        d->setTexture(0, target);
        drawStrip(*d, makeBuffer(*d, screenQuad(0, 0, 64, 64, 0xFFFFFFFF), kScreenFvf), kScreenFvf,
                  sizeof(ScreenVertex));
        d->endScene();
        const auto f = presentAndRead(*d, samples ? "render_target_msaa" : "render_target");
        // The green quad fills 16 of the target's 32 rows. Enlarged to 64 rows it covers 0 to 31,
        // so row 10 is green and row 54 keeps the red clear.
        EXPECT_EQ(at(f, 32, 10), 0x00FF00u) << samples;  // the top half drawn green into the target
        EXPECT_EQ(at(f, 32, 54), 0xFF0000u) << samples;
    }
}

// Resident memory of the process, in bytes.
std::size_t residentBytes() {
    // On Linux the first two fields of statm are the total and the resident size, both counted in
    // pages, hence the multiplication by the page size.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(GlDeviceTest, BigBuffersRefilledAfterEveryDrawKeepTheirMemoryBounded) {
    // Seven particle emitters at their fullest: 172 800 bytes of screen vertices each, refilled
    // and drawn every frame.
    constexpr std::uint32_t kBytes = 172800;
    constexpr std::size_t kEmitters = 7;
    auto d = device();
    ASSERT_TRUE(d);
    std::vector<gfx::VertexBufferPtr> buffers(kEmitters);
    for (auto& vb : buffers) {
        ASSERT_EQ(d->createVertexBuffer(kBytes, gfx::Usage::Dynamic | gfx::Usage::WriteOnly, kScreenFvf,
                                        gfx::Pool::Default, vb),
                  gfx::kOk);
    }
    // Refills and draws all the buffers without presenting, so that the last frame can be left to
    // presentAndRead. ASSERT works in this lambda because it returns nothing.
    const auto draw = [&](int n) {
        d->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        d->beginScene();
        for (std::size_t e = 0; e < kEmitters; ++e) {
            void* data = nullptr;
            // Discard gives up the old contents, so the device need not wait for the previous draw
            // from this buffer. Those replaced stores are the memory this test watches.
            ASSERT_EQ(buffers[e]->lock(0, 0, data, gfx::LockFlags::Discard), gfx::kOk);
            auto* v = static_cast<ScreenVertex*>(data);
            // The quad moves with n, so a stale fill would appear in another place. Emitters are
            // nine pixels apart, taken modulo 60; for n = 150 they start at 30, 39, 48, 57, 6, 15
            // and 24, and being three wide they do not overlap.
            const auto x = static_cast<float>((n + static_cast<int>(e) * 9) % 60);
            const std::vector<ScreenVertex> quad = screenQuad(x, 2, x + 3, 5, 0xFF00FF00 + e);
            // The whole buffer is written, not just one quad, so that the memory behind it is
            // really touched and counts as resident.
            for (std::size_t i = 0; i < kBytes / sizeof(ScreenVertex); ++i) {
                v[i] = quad[i % 4];
            }
            buffers[e]->unlock();
            drawStrip(*d, buffers[e], kScreenFvf, sizeof(ScreenVertex));
        }
        d->endScene();
    };
    const auto frame = [&](int n) {
        draw(n);
        ASSERT_EQ(d->present(), gfx::kOk);
    };
    // Ten frames first, so that memory taken once at the start is already part of the baseline.
    for (int n = 0; n < 10; ++n) {
        frame(n);
    }
    const std::size_t before = residentBytes();
    // These 140 frames write about 1.2 MB each, some 169 MB in all. The allowance of 24 MiB is
    // worth about twenty frames, so keeping old fills would go over it.
    for (int n = 10; n < 150; ++n) {
        frame(n);
    }
    // A ring of GL buffers for each would hold 64 copies, 77 MB in all.
    EXPECT_LT(residentBytes(), before + 24 * 1024 * 1024);
    // A frame still draws the data it was just given, not an older fill.
    draw(150);
    const auto f = presentAndRead(*d, "refilled_buffers");
    for (std::size_t e = 0; e < kEmitters; ++e) {
        const auto x = static_cast<std::uint32_t>((150 + static_cast<int>(e) * 9) % 60);
        // The emitter's number was added to the colour's blue, so the check also proves that each
        // quad came from its own buffer.
        EXPECT_EQ(at(f, x + 1, 3), 0x00FF00u + e) << e;
    }
}

TEST_F(GlDeviceTest, WrittenLevelsHoldTheirRowsWhateverThePitch) {
    auto d = device();
    ASSERT_TRUE(d);
    gfx::TexturePtr t;
    // Two levels are asked for: 3 by 2 texels, then a single texel, as sizes are halved and
    // rounded down but not below one.
    ASSERT_EQ(d->createTexture(3, 2, 2, 0, Format::A8R8G8B8, gfx::Pool::Managed, t), gfx::kOk);
    // Level 0 with four spare bytes after each row of three texels, level 1 packed.
    std::vector<std::uint32_t> top = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xDEADBEEF,
                                      0x80112233, 0x40445566, 0x20778899, 0xDEADBEEF};
    const std::vector<std::uint32_t> small = {0xFFABCDEF};
    EXPECT_EQ(t->writeLevel(0, top.data(), 16), gfx::kOk);
    EXPECT_EQ(t->writeLevel(1, small.data(), 4), gfx::kOk);
    // A row longer than the pitch, a level the texture lacks and no bytes are refused.
    EXPECT_EQ(t->writeLevel(0, top.data(), 8), gfx::kErrInvalidCall);
    // The refused pitch of 8 bytes is short of the 12 that three texels need. Levels 0 and 1
    // exist, so 2 is the first one out of range.
    EXPECT_EQ(t->writeLevel(2, small.data(), 4), gfx::kErrInvalidCall);
    EXPECT_EQ(t->writeLevel(0, nullptr, 12), gfx::kErrInvalidCall);

    gfx::LockedRect rect;
    ASSERT_EQ(t->lockRect(0, rect, gfx::LockFlags::ReadOnly), gfx::kOk);
    for (std::uint32_t y = 0; y < 2; ++y) {
        for (std::uint32_t x = 0; x < 3; ++x) {
            std::uint32_t texel = 0;
            std::memcpy(&texel, static_cast<const std::uint8_t*>(rect.bits) + y * rect.pitch + x * 4, 4);
            // The source rows are four texels apart and the locked ones rect.pitch bytes. For x =
            // 2, y = 1 the expected texel is top[6], 0x20778899; the filler at indices 3 and 7
            // must not turn up.
            EXPECT_EQ(texel, top[y * 4 + x]) << x << "," << y;
        }
    }
    ASSERT_EQ(t->unlockRect(0), gfx::kOk);
    ASSERT_EQ(t->lockRect(1, rect, gfx::LockFlags::ReadOnly), gfx::kOk);
    std::uint32_t texel = 0;
    std::memcpy(&texel, rect.bits, 4);
    EXPECT_EQ(texel, small[0]);
    ASSERT_EQ(t->unlockRect(1), gfx::kOk);
    // A later plain upload still takes its rows packed, whatever the last write's pitch was.
    gfx::TexturePtr after = texture(*d, 2, 1, {0xFF010203, 0xFF040506});
    ASSERT_EQ(after->lockRect(0, rect, gfx::LockFlags::ReadOnly), gfx::kOk);
    std::memcpy(&texel, static_cast<const std::uint8_t*>(rect.bits) + 4, 4);
    EXPECT_EQ(texel, 0xFF040506u);
    ASSERT_EQ(after->unlockRect(0), gfx::kOk);
}

TEST_F(GlDeviceTest, AFilledMipChainIsHeldOnceBeforeItIsFirstDrawn) {
    // Light maps arrive while loading, long before a frame draws with them: a chain specified
    // level by level would be held twice by the driver until then.
    constexpr std::uint32_t kSide = 1024;
    constexpr std::size_t kTextures = 8;
    auto d = device();
    ASSERT_TRUE(d);
    std::size_t chainBytes = 0;
    // Adds up the sides 1024, 512 and so on down to 1, eleven levels at four bytes a texel: 5 592
    // 404 bytes, a third more than level 0 alone.
    for (std::uint32_t s = kSide; s > 0; s /= 2) {
        chainBytes += static_cast<std::size_t>(s) * s * 4;
    }
    const std::size_t before = residentBytes();
    std::vector<gfx::TexturePtr> textures(kTextures);
    for (gfx::TexturePtr& t : textures) {
        // A level count of 0 asks for the full chain down to one texel, which is why the loop
        // below goes by getLevelCount().
        ASSERT_EQ(d->createTexture(kSide, kSide, 0, 0, Format::A8R8G8B8, gfx::Pool::Managed, t), gfx::kOk);
        for (std::uint32_t level = 0; level < t->getLevelCount(); ++level) {
            gfx::LockedRect rect;
            ASSERT_EQ(t->lockRect(level, rect, 0), gfx::kOk);
            const std::uint32_t side = kSide >> level;
            for (std::uint32_t y = 0; y < side; ++y) {
                // Every row is really written, since untouched pages would not count as resident.
                // The value changes with the level.
                std::memset(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch, 0x5A + level, side * 4);
            }
            ASSERT_EQ(t->unlockRect(level), gfx::kOk);
        }
    }
    const std::size_t grown = residentBytes() - before;
    // The limit lies midway between one copy and two: eight chains take about 45 MB, the limit is
    // 67 MB, and holding them twice would take 89 MB.
    EXPECT_LT(grown, kTextures * chainBytes * 3 / 2) << grown / 1024 / 1024 << " MiB";
}

TEST_F(GlDeviceTest, EveryDeviceKnowsWhatItsOwnContextOffers) {
    // The first device takes the context the driver asked; the next ones draw on contexts of their own.
    for (int i = 0; i < 3; ++i) {
        auto d = device();
        ASSERT_TRUE(d);
        const auto* gl = dynamic_cast<const gfx::gl::GlDevice*>(d.get());
        ASSERT_NE(gl, nullptr);
        EXPECT_TRUE(gl->capabilities().valid);
        // What one context offers need not hold for another, so the capabilities must have been
        // asked on the very context the device draws with.
        EXPECT_EQ(gl->capabilities().probedOn, gl->context()) << i;
    }
}

TEST_F(GlDeviceTest, OnlyTheSampleCountsTheDriverReportsAreOffered) {
    auto d = device();
    ASSERT_TRUE(d);
    // What GL itself says for the back buffer's format, on the device's context.
    GLint count = 0;
    // GL queries need a current context, and the device made above provides it. That is its only
    // use in this test.
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGB8, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> reported(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) {
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGB8, GL_SAMPLES, count, reported.data());
    }
    // Starts at 2, the first count that means multisampling, and goes up to 16. The driver's
    // answer and an actual attempt to make a device must both agree with GL, so a count on offer
    // can really be used.
    for (gfx::MultiSampleType n = 2; n <= 16; ++n) {
        const bool isReported =
            std::find(reported.begin(), reported.end(), static_cast<GLint>(n)) != reported.end();
        const bool offered = driver_->checkDeviceMultiSampleType(0, gfx::DeviceType::Hal, Format::X8R8G8B8,
                                                                 false, n) == gfx::kOk;
        EXPECT_EQ(offered, isReported) << n << " samples";
        EXPECT_EQ(static_cast<bool>(offscreenDeviceQuiet(n)), isReported) << n << " samples";
    }
}

TEST_F(GlDeviceTest, RefusesWhatItCannotDo) {
    auto d = device();
    ASSERT_TRUE(d);
    gfx::TexturePtr t;
    // Failure codes are negative, so these checks ask only for a refusal, not for a particular
    // code. In turn: no width, a depth format for a managed texture, and a width of 1 048 576
    // texels.
    EXPECT_LT(d->createTexture(0, 4, 1, 0, Format::A8R8G8B8, gfx::Pool::Managed, t), 0);
    EXPECT_LT(d->createTexture(4, 4, 1, 0, Format::D24X8, gfx::Pool::Managed, t), 0);
    EXPECT_LT(d->createTexture(1u << 20, 4, 1, 0, Format::A8R8G8B8, gfx::Pool::Managed, t), 0);
    EXPECT_FALSE(t);
    // Drawing outside a scene, or past the end of the buffer, is refused rather than read out of bounds.
    auto vb = makeBuffer(*d, screenQuad(0, 0, 8, 8, 0xFFFFFFFF), kScreenFvf);
    d->setVertexShader(kScreenFvf);
    d->setStreamSource(0, vb, sizeof(ScreenVertex));
    EXPECT_LT(d->drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2), 0);
    d->beginScene();
    // Two triangles of a strip take four vertices. Starting at 1 they would be 1 to 4, but the
    // buffer ends at 3; starting at 0 they just fit.
    EXPECT_LT(d->drawPrimitive(gfx::PrimitiveType::TriangleStrip, 1, 2), 0);
    EXPECT_EQ(d->drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2), gfx::kOk);
    d->endScene();
    // Refused calls must not leave the device marked as lost.
    EXPECT_EQ(d->testCooperativeLevel(), gfx::kOk);
}

}  // namespace

namespace {

TEST(GlHostSurfaceDriver, IsAskedOnTheHostsOwnContextWhichTheFirstDeviceKeeps) {
    // A screensaver host's X window: no SDL display, the window's own contexts, true colour only.
    int contextsMade = 0;
    gfx::gl::GlDriverOptions options;
    options.hostSurfaceOnly = true;
    options.hostSurfaceTrueColour = true;
    options.width = 333;
    options.height = 222;
    // The callback holds a reference to contextsMade, which is declared before the driver and
    // therefore outlives it.
    options.windowContext = [&contextsMade](std::string& error) {
        ++contextsMade;
        return gfx::gl::createOffscreenContext(error);
    };
    std::unique_ptr<gfx::Driver> driver;
    std::string error;
    if (gfx::failed(gfx::gl::createGlDriver(options, driver, error))) {
        fixtures::skipOrFailWithoutGl(error);
        return;
    }
    // Making the driver costs one context, on which it asks what GL offers.
    EXPECT_EQ(contextsMade, 1);
    gfx::DisplayMode desktop;
    ASSERT_EQ(driver->getAdapterDisplayMode(0, desktop), gfx::kOk);
    EXPECT_EQ(desktop.width, 333u);
    EXPECT_EQ(desktop.height, 222u);
    bool hostSize = false;
    // The mode list must contain the host's own size, which is odd enough to stand out, and may
    // hold only 32-bit formats, as the true colour option demands.
    for (std::uint32_t i = 0; i < driver->getAdapterModeCount(0); ++i) {
        gfx::DisplayMode m;
        ASSERT_EQ(driver->enumAdapterModes(0, i, m), gfx::kOk);
        EXPECT_EQ(m.format, Format::X8R8G8B8) << m.width << "x" << m.height;
        hostSize = hostSize || (m.width == 333 && m.height == 222);
    }
    EXPECT_TRUE(hostSize);

    gfx::PresentParameters p = fixtures::offscreenParameters({333, 222, Format::X8R8G8B8, true, 0});
    std::unique_ptr<gfx::Device> first;
    ASSERT_EQ(driver->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, first), gfx::kOk);
    EXPECT_EQ(contextsMade, 1);  // the probed context, kept
    const auto* gl = dynamic_cast<const gfx::gl::GlDevice*>(first.get());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->capabilities().probedOn, gl->context());
    // The first device is destroyed before the second is made. The count must still rise to 2: the
    // probed context went to the first device and is not handed out again.
    first.reset();
    std::unique_ptr<gfx::Device> second;
    ASSERT_EQ(driver->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, second), gfx::kOk);
    EXPECT_EQ(contextsMade, 2);  // a later device asks the host for a context of its own
}

}  // namespace
