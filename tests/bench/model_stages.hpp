#pragma once

// The devices the model benchmarks draw on: a recording device (skinning only needs buffers) and
// a small offscreen OpenGL one (loading textures needs a real upload).
#include <memory>
#include <string>
#include <utility>

#include "platform/gfx/recording/recording_driver.hpp"
#include "render/buffer_pool.hpp"

#include "../support/offscreen_gl.hpp"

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
struct GlStage : fixtures::OffscreenGl {
    GlStage() { open({.width = 64, .height = 64, .depth = false}); }
};

}  // namespace bench
