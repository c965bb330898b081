/*
 * Drives a Device through its public calls and looks at the state kept behind it, using a
 * recording driver over one fake adapter. The fixture makes a fresh 320 x 200 device for each of
 * its tests, and the driver's list of devices gives access to the recorded state and parameters.
 * One test sends calls that must be refused, the next sets values, reads them back and resets. The
 * last needs no device and compares capability values.
 */
#include "platform/gfx/state_device.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gfx/recording/recording_driver.hpp"

namespace {

using gfx::Device;
using gfx::RenderState;
using gfx::StageState;

class StateDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::FakeSystem system;
        // Device creation below asks for adapter 0, so the fake system needs at least one.
        system.adapters.emplace_back();
        driver_ = std::make_unique<gfx::RecordingDriver>(std::move(system));
        gfx::PresentParameters p;
        p.backBufferWidth = 320;
        p.backBufferHeight = 200;
        p.backBufferFormat = gfx::Format::X8R8G8B8;
        ASSERT_EQ(driver_->createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device_), gfx::kOk);
    }
    // Declared before the device so that it is destroyed after it, as members are destroyed in
    // reverse order.
    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<Device> device_;
};

// Every check lives in the shared front, so each refusal leaves the states as they were.
TEST_F(StateDeviceTest, RefusesOutOfRangeArgumentsAndKeepsTheState) {
    // A copy, not a reference: the block is compared after the calls, and a reference would simply
    // show the later state.
    const gfx::StateBlock before = driver_->devices().back()->state;
    gfx::Matrix m = gfx::Matrix::identity();
    m.m[3][0] = 5;
    const struct {
        const char* what;
        std::function<gfx::Result(Device&)> call;
    } refused[] = {
        {"unknown render state",
         [](Device& d) { return d.setRenderState(static_cast<RenderState>(250), 1); }},
        {"stage past the last", [](Device& d) { return d.setTextureStageState(8, StageState::ColorOp, 4); }},
        {"unknown stage state",
         [](Device& d) { return d.setTextureStageState(0, static_cast<StageState>(31), 4); }},
        {"transform that does not exist",
         [&](Device& d) { return d.setTransform(static_cast<gfx::TransformType>(40), m); }},
        {"light past the last", [](Device& d) { return d.setLight(8, gfx::Light{}); }},
        {"enabling a light past the last", [](Device& d) { return d.lightEnable(8, true); }},
        {"texture stage past the last", [](Device& d) { return d.setTexture(8, nullptr); }},
        {"second stream", [](Device& d) { return d.setStreamSource(1, nullptr, 56); }},
        {"empty viewport",
         [](Device& d) {
             return d.setViewport({0, 0, 0, 200, 0, 1});
         }},
        {"viewport wider than the target",
         [](Device& d) {
             // 10 + 320 = 330, past the 320-pixel width, though the width alone would fit.
             return d.setViewport({10, 0, 320, 200, 0, 1});
         }},
        {"viewport whose offset wraps round",
         [](Device& d) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks as if it fits in 320. The
             // check must not rely on the plain sum.
             return d.setViewport({0xFFFFFFF0u, 0, 0x20, 200, 0, 1});
         }},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(r.call(*device_), gfx::kErrInvalidCall) << r.what;
    }
    const gfx::StateBlock& after = driver_->devices().back()->state;
    EXPECT_EQ(after.viewport, before.viewport);
    EXPECT_FALSE(after.lightEnabled[7]);
    std::uint32_t value = 0;
    // Reads obey the same limits as writes: index 8 is the first one refused, for stages and
    // lights alike.
    EXPECT_EQ(device_->getRenderState(static_cast<RenderState>(250), value), gfx::kErrInvalidCall);
    EXPECT_EQ(device_->getTextureStageState(8, StageState::ColorOp, value), gfx::kErrInvalidCall);
    gfx::Light light;
    EXPECT_EQ(device_->getLight(8, light), gfx::kErrInvalidCall);
}

TEST_F(StateDeviceTest, WhatIsSetIsWhatIsRead) {
    ASSERT_EQ(device_->setRenderState(RenderState::FogColor, 0xFF102030), gfx::kOk);
    ASSERT_EQ(device_->setTextureStageState(7, StageState::AddressU, 3), gfx::kOk);
    // Touches the far edges exactly, 20 + 300 = 320 and 10 + 190 = 200, which is still allowed.
    ASSERT_EQ(device_->setViewport({20, 10, 300, 190, 0.25f, 0.75f}), gfx::kOk);
    std::uint32_t value = 0;
    EXPECT_EQ(device_->getRenderState(RenderState::FogColor, value), gfx::kOk);
    EXPECT_EQ(value, 0xFF102030u);
    EXPECT_EQ(device_->getTextureStageState(7, StageState::AddressU, value), gfx::kOk);
    EXPECT_EQ(value, 3u);
    gfx::Viewport vp;
    device_->getViewport(vp);
    EXPECT_EQ(vp, (gfx::Viewport{20, 10, 300, 190, 0.25f, 0.75f}));
    // A reset forgets them; the viewport covers the new back buffer.
    gfx::PresentParameters p = driver_->devices().back()->params;
    // Only the width changes, so the height of 200 must carry over into the viewport.
    p.backBufferWidth = 640;
    ASSERT_EQ(device_->reset(p), gfx::kOk);
    device_->getViewport(vp);
    EXPECT_EQ(vp, (gfx::Viewport{0, 0, 640, 200, 0, 1}));
    // 320 + 320 = 640 fits only the new width; a limit left over from before the reset would
    // refuse it.
    EXPECT_EQ(device_->setViewport({320, 0, 320, 200, 0, 1}), gfx::kOk);
}

TEST(DeviceCaps, RecordedAdaptersAnswerWhatTheOpenGlDeviceAnswers) {
    const gfx::Caps gl = gfx::deviceCaps(0, gfx::kDefaultMaxTextureSize);
    const gfx::Caps fake = gfx::FakeAdapter::defaultCaps();
    EXPECT_EQ(fake.maxTextureBlendStages, gl.maxTextureBlendStages);
    EXPECT_EQ(fake.maxVertexIndex, gl.maxVertexIndex);
    // Fixed numbers from here on, so a change made to both sides at once is still noticed.
    EXPECT_EQ(fake.maxTextureWidth, 4096u);
    EXPECT_EQ(fake.maxSimultaneousTextures, 2u);
    EXPECT_EQ(fake.maxActiveLights, 8u);
}

}  // namespace
