#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/gl/gl_driver.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

// The one headless OpenGL set-up of the render tests and the benchmarks.
namespace fixtures {

// Set (to anything but "0"), this machine has no OpenGL: the render tests skip where GL does not
// start instead of failing.
constexpr const char* kNoGlVariable = "GRAVEMOOR_NO_GL";

inline bool noGlHere() {
    const char* v = std::getenv(kNoGlVariable);
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

struct OffscreenGlSetup {
    std::uint32_t width = 64;
    std::uint32_t height = 64;
    gfx::Format format = gfx::Format::X8R8G8B8;
    bool depth = true;  // a D24X8 depth buffer
    gfx::MultiSampleType samples = 0;
};

inline gfx::PresentParameters offscreenParameters(const OffscreenGlSetup& setup) {
    gfx::PresentParameters p;
    p.backBufferWidth = setup.width;
    p.backBufferHeight = setup.height;
    p.backBufferFormat = setup.format;
    p.backBufferCount = 1;
    p.multiSampleType = setup.samples;
    p.swapEffect = gfx::SwapEffect::Discard;
    p.enableAutoDepthStencil = setup.depth;
    p.autoDepthStencilFormat = setup.depth ? gfx::Format::D24X8 : gfx::Format::Unknown;
    return p;
}

// A driver over the offscreen adapter, whose desktop is `width` x `height`; null, with `error`
// saying why, where there is no EGL or no OpenGL 3.3.
inline std::unique_ptr<gfx::Driver> offscreenDriver(std::uint32_t width, std::uint32_t height,
                                                    std::string& error) {
    gfx::gl::GlDriverOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    std::unique_ptr<gfx::Driver> driver;
    if (gfx::failed(gfx::gl::createGlDriver(options, driver, error))) {
        return nullptr;
    }
    return driver;
}

// A headless driver, one device on it and the buffer pool and texture manager attached to it.
struct OffscreenGl {
    // False, with `error` saying why, where GL does not start or refuses the device.
    bool open(const OffscreenGlSetup& setup) {
        driver = offscreenDriver(setup.width, setup.height, error);
        if (driver == nullptr) {
            return false;
        }
        gfx::PresentParameters p = offscreenParameters(setup);
        if (gfx::failed(driver->createDevice(0, gfx::DeviceType::Hal, nullptr,
                                             gfx::CreateFlags::HardwareVertexProcessing, p, device)) ||
            device == nullptr) {
            error = "the offscreen device could not be made";
            return false;
        }
        pool.attach(device.get());
        textures.initialise(driver.get(), device.get(), setup.format, nullptr);
        return true;
    }
    bool isOpen() const { return device != nullptr; }

    ~OffscreenGl() {
        textures.releaseAll();
        textures.detach();
    }

    std::unique_ptr<gfx::Driver> driver;
    std::unique_ptr<gfx::Device> device;
    render::BufferPool pool;
    render::TextureManager textures;
    std::string error;
};

// A buffer pool and a texture manager of their own on `gl`'s device, for work that wants them
// fresh (a benchmark that loads anew every round).
struct DeviceResources {
    explicit DeviceResources(OffscreenGl& gl) {
        pool.attach(gl.device.get());
        textures.initialise(gl.driver.get(), gl.device.get(), gfx::Format::X8R8G8B8, nullptr);
    }

    render::BufferPool pool;
    render::TextureManager textures;
};

}  // namespace fixtures
