#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "fake_host.hpp"
#include "platform/gfx/names.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/device_state.hpp"
#include "render/frame_cycle.hpp"

namespace {

TEST(FrameTime, IsTheSignedDifferenceOfTwoReadingsClampedAtZero) {
    struct Case {
        std::uint32_t now, earlier, elapsed;
    };
    for (const Case& c : {Case{1000, 960, 40}, Case{5, 0xFFFFFFF0u, 21},  // across the 32-bit wrap
                          Case{960, 1000, 0},                             // a clock that stepped back
                          Case{(1u << 24) + 3, 1u << 24, 3},              // past 4.7 hours: still exact
                          Case{0x80000005u, 0x80000000u, 5}}) {
        EXPECT_EQ(render::elapsedBetween(c.now, c.earlier), c.elapsed) << c.now << " " << c.earlier;
    }
}

class FrameCycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::FakeSystem system;
        system.adapters.emplace_back();
        driver_ = std::make_unique<gfx::RecordingDriver>(system);
        params_.backBufferWidth = 800;
        params_.backBufferHeight = 600;
        params_.backBufferFormat = gfx::Format::X8R8G8B8;
        params_.enableAutoDepthStencil = true;
        params_.autoDepthStencilFormat = gfx::Format::D24X8;
        ASSERT_EQ(driver_->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, params_, device_), gfx::kOk);
        pool_.attach(device_.get());
    }
    std::int32_t frame() {
        return render::renderFrame(
            device_.get(), host_, params_, timing_, [this] { return readings_.empty() ? now_ : next(); },
            false, pool_);
    }
    std::uint32_t next() {
        now_ = readings_.front();
        readings_.pop_front();
        return now_;
    }
    gfx::DeviceRecord& record() { return *driver_->devices().back(); }

    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<gfx::Device> device_;
    gfx::PresentParameters params_;
    fixtures::FakeHost host_;
    render::FrameTiming timing_;
    render::BufferPool pool_;
    std::deque<std::uint32_t> readings_;
    std::uint32_t now_ = 0;
};

TEST_F(FrameCycleTest, DrawsWithTheElapsedTimeAndCountsFramesForTheTimer) {
    timing_.lastFrameTime = 1000;
    readings_ = {1040, 1041, 1100, 1100};
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(host_.moves,
              (std::vector<float>{40.0f, 59.0f}));  // from the second reading of the frame before
    EXPECT_EQ(timing_.frameParity, 1u);
    EXPECT_EQ(timing_.frameCount, 2u);
    render::onFrameRateTimer(timing_);
    EXPECT_EQ(timing_.framesPerSecond, 2u);
    EXPECT_EQ(timing_.frameCount, 0u);
    EXPECT_LT(render::renderFrame(
                  nullptr, host_, params_, timing_, [] { return 0u; }, false, pool_),
              0);
}

TEST_F(FrameCycleTest, ALostDeviceSkipsFramesThenIsResetAndGetsItsStateBack) {
    record().cooperativeLevel = gfx::kErrDeviceLost;
    timing_.lastFrameTime = 0;
    timing_.frameParity = 0;
    readings_ = {10, 10};
    EXPECT_EQ(frame(), gfx::kErrDeviceLost);
    EXPECT_TRUE(host_.moves.empty());
    EXPECT_EQ(host_.renders, 0);

    record().cooperativeLevel = gfx::kErrDeviceNotReset;
    readings_ = {20, 20, 500};
    EXPECT_EQ(frame(), gfx::kErrDeviceNotReset);
    EXPECT_EQ(record().resetCount, 1u);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Device was lost.", "Try to restore.",
                                                   "<initDeviceObjects>", "Restore state to complete.", ""}));
    EXPECT_EQ(timing_.frameParity, 1u);
    EXPECT_EQ(timing_.lastFrameTime, 500u);
    EXPECT_TRUE(host_.moves.empty());

    // Drawing resumes, timed from the reset rather than across the time spent lost.
    readings_ = {540, 540};
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(host_.moves, (std::vector<float>{40.0f}));
}

TEST_F(FrameCycleTest, TheSceneStateAfterCreationAndResetInItsOrder) {
    const std::size_t mark = record().calls.size();
    render::applySceneDeviceState(*device_);
    const std::vector<std::string> expected = {
        "SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0)",
        "SetRenderState(D3DRS_FOGSTART, 0)",
        "SetRenderState(D3DRS_FOGEND, 2200)",
        "SetRenderState(D3DRS_FOGVERTEXMODE, 0)",
        "SetRenderState(D3DRS_FOGTABLEMODE, 3)",
        "SetRenderState(D3DRS_FOGCOLOR, 0xFFA0A0A0)",
        "SetTextureStageState(0, D3DTSS_COLOROP, 4)",
        "SetTextureStageState(0, D3DTSS_COLORARG1, 2)",
        "SetTextureStageState(0, D3DTSS_COLORARG2, 0)",
        "SetTextureStageState(0, D3DTSS_ALPHAOP, 4)",
        "SetTextureStageState(0, D3DTSS_ALPHAARG1, 2)",
        "SetTextureStageState(0, D3DTSS_ALPHAARG2, 0)",
        "SetTextureStageState(1, D3DTSS_COLOROP, 4)",
        "SetTextureStageState(1, D3DTSS_COLORARG1, 2)",
        "SetTextureStageState(1, D3DTSS_COLORARG2, 1)",
        "SetTextureStageState(1, D3DTSS_ALPHAOP, 1)",
        "SetRenderState(D3DRS_ALPHAREF, 48)",
        "SetRenderState(D3DRS_ALPHAFUNC, 7)",
        "SetTextureStageState(0, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MIPFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_ADDRESSU, 1)",
        "SetTextureStageState(0, D3DTSS_ADDRESSV, 1)",
        "SetTextureStageState(1, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MIPFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_ADDRESSU, 1)",
        "SetTextureStageState(1, D3DTSS_ADDRESSV, 1)",
        "SetRenderState(D3DRS_DITHERENABLE, 1)",
        "SetRenderState(D3DRS_NORMALIZENORMALS, 1)",
        "SetRenderState(D3DRS_SHADEMODE, 2)",
        "SetRenderState(D3DRS_ZENABLE, 1)",
        "SetRenderState(D3DRS_LIGHTING, 0)",
        "SetMaterial",
        "SetLight(0)",
        "LightEnable(0, 1)",
        "SetRenderState(D3DRS_LIGHTING, 1)",
        "SetTransform(D3DTS_WORLD)",
        "SetTransform(D3DTS_PROJECTION)",
        "SetTextureStageState(0, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(0, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(1, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(2, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(2, D3DTSS_MAGFILTER, 2)",
        "SetTextureStageState(3, D3DTSS_MINFILTER, 2)",
        "SetTextureStageState(3, D3DTSS_MAGFILTER, 2)",
        "SetRenderState(D3DRS_ZENABLE, 0)",
        "SetRenderState(D3DRS_CULLMODE, 1)",
        "SetRenderState(D3DRS_LIGHTING, 0)",
    };
    EXPECT_EQ(record().callsSince(mark), expected);

    const gfx::StateBlock& s = record().state;
    EXPECT_EQ(s.material.diffuse, (gfx::ColorValue{0.95f, 0.95f, 0.95f, 1.0f}));
    EXPECT_EQ(s.material.ambient, (gfx::ColorValue{0.45f, 0.45f, 0.45f, 1.0f}));
    EXPECT_EQ(s.material.specular, (gfx::ColorValue{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(s.material.power, 25.0f);
    EXPECT_EQ(s.lights[0].type, gfx::LightType::Directional);
    EXPECT_EQ(s.lights[0].diffuse, (gfx::ColorValue{0.65f, 0.65f, 0.75f, 0.0f}));
    EXPECT_EQ(s.lights[0].ambient, (gfx::ColorValue{0.45f, 0.45f, 0.55f, 0.0f}));
    EXPECT_EQ(s.lights[0].direction.y, -0.65f);
    const gfx::Matrix& p = *s.transform(gfx::TransformType::Projection);
    EXPECT_FLOAT_EQ(p.m[0][0], 1.0f / std::tan(0.9424778f / 2));
    EXPECT_FLOAT_EQ(p.m[1][1], 1.0f / std::tan(0.7679449f / 2));
    EXPECT_FLOAT_EQ(p.m[2][2], 900.0f / (900.0f - 0.05f));
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(p.m[3][2], -0.05f * 900.0f / (900.0f - 0.05f));
    EXPECT_EQ(p.m[3][3], 0.0f);
}

}  // namespace
