#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/device_enumeration.hpp"
#include "render/device_host.hpp"
#include "render/texture_manager.hpp"

namespace render {

// The results of createDevice.
constexpr int kDeviceCreated = 0;
constexpr int kNoDesktopMode = 1;
constexpr int kNoDeviceCreated = 2;

struct DeviceChoice {
    bool debugWindowed = false;       // windowed 800 x 600 in the desktop's format
    bool useDesktopSettings = false;  // the desktop's size and format, full screen
    std::uint8_t gamma = 100;         // percent, 10..200
    // A host's window: windowed at the window's size (with debugWindowed), in the colour depth of
    // the chosen mode, since the back buffer is ours whatever the window's visual is.
    bool hostWindow = false;
};

// The display's gamma ramp for a gamma percentage: (2g + 56) x i up to 100, identity at 100, and
// 65355 - trunc(256 - 1.5 (g - 100)) x (255 - i) above.
gfx::GammaRamp gammaRampFor(int gamma);

// Fills `params`, creates the device on the host's window (retrying once in a safe 640 x 480
// 16-bit mode), attaches the texture manager and buffer pool, sets the gamma ramp, then runs the
// host's initDeviceObjects and showLoadingScreen. Returns kDeviceCreated, kNoDesktopMode or
// kNoDeviceCreated; the message boxes for the last two are the caller's.
int createDevice(DeviceEnumeration& enumeration, DeviceHost& host, const DeviceChoice& choice,
                 gfx::PresentParameters& params, std::unique_ptr<gfx::Device>& device,
                 TextureManager& textures, BufferPool& pool);

}  // namespace render
