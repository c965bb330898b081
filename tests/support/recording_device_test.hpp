#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/gfx/recording/recording_driver.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace fixtures {

// A recording driver over one adapter and a device made on it, with a buffer pool and a texture
// manager attached: where the tests of everything that draws through the device begin. A test
// that wants another back buffer changes `params_` in its constructor; one that wants another
// adapter overrides SetUp and calls makeDevice itself.
class RecordingDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { makeDevice(); }

    void makeDevice(gfx::FakeAdapter adapter = {}) {
        gfx::RecordingSetup setup = gfx::makeRecordingDevice(params_, std::move(adapter));
        driver_ = std::move(setup.driver);
        device_ = std::move(setup.device);
        ASSERT_TRUE(device_);
        pool_.attach(device_.get());
        textures_.initialise(driver_.get(), device_.get(), params_.backBufferFormat, nullptr);
    }

    gfx::DeviceRecord& record() { return *driver_->devices().back(); }

    static gfx::PresentParameters backBuffer(std::uint32_t width, std::uint32_t height, bool depth) {
        return gfx::recordedBackBuffer(width, height, depth);
    }

    gfx::PresentParameters params_ = backBuffer(640, 480, true);
    std::unique_ptr<gfx::RecordingDriver> driver_;
    std::unique_ptr<gfx::Device> device_;
    render::BufferPool pool_;
    render::TextureManager textures_;
};

}  // namespace fixtures
