#pragma once

// The devices the model benchmarks draw on: a recording device (skinning only needs buffers) and
// a small offscreen OpenGL one (loading textures needs a real upload).
#include <memory>
#include <string>
#include <utility>

#include "platform/gfx/gl/gl_driver.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/buffer_pool.hpp"

namespace bench {

struct RecordingStage {
    std::unique_ptr<gfx::RecordingDriver> driver;
    std::unique_ptr<gfx::Device> device;
    render::BufferPool pool;
    RecordingStage() {
        gfx::RecordingSetup setup = gfx::makeRecordingDevice(gfx::recordedBackBuffer(64, 64, false));
        driver = std::move(setup.driver);
        device = std::move(setup.device);
        pool.attach(device.get());
    }
};

// `device` stays empty, with the reason in `error`, where there is no headless OpenGL 3.3.
struct GlStage {
    std::unique_ptr<gfx::Driver> driver;
    std::unique_ptr<gfx::Device> device;
    std::string error;
    GlStage() {
        gfx::gl::GlDriverOptions options;
        options.offscreen = true;
        options.width = 64;
        options.height = 64;
        if (gfx::gl::createGlDriver(options, driver, error) != gfx::kOk) {
            return;
        }
        gfx::PresentParameters p;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        p.backBufferFormat = gfx::Format::X8R8G8B8;
        p.backBufferCount = 1;
        p.swapEffect = gfx::SwapEffect::Discard;
        driver->createDevice(0, gfx::DeviceType::Hal, nullptr, gfx::CreateFlags::HardwareVertexProcessing, p,
                             device);
    }
};

}  // namespace bench
