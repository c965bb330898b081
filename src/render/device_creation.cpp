/*
 * Turns an enumerated adapter and the caller's choice into a running device. createDevice takes
 * the back buffer's size and format from the window, the desktop or the chosen mode, corrects
 * depth and multisampling to suit that format, and falls back to a modest mode if the first
 * attempt fails. The enumeration must have succeeded beforehand, since both the driver and the
 * adapter record come from it. Textures and buffers are attached before the host's own setup runs,
 * because that setup may rely on them.
 */
#include "render/device_creation.hpp"

namespace render {

gfx::GammaRamp gammaRampFor(int g) {
    gfx::GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        int entry = 0;
        if (g <= 100) {
            entry = (2 * g + 56) * i;
        } else {
            // The factor shrinks as g grows, which lifts the dark end and leaves the last entry at
            // 65355: at g = 200 it is 106, so entry 0 is 65355 - 106 x 255 = 38325.
            const int m = static_cast<int>(256.0 - 1.5 * (g - 100));
            entry = 65355 - m * (255 - i);
        }
        // For g from 10 to 200 nothing is clamped; outside it can be, as at g = -30, where the
        // factor -4 makes entries negative.
        const auto v = static_cast<std::uint16_t>(entry < 0 ? 0 : (entry > 0xFFFF ? 0xFFFF : entry));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
    }
    return ramp;
}

int createDevice(DeviceEnumeration& enumeration, DeviceHost& host, const DeviceChoice& choice,
                 gfx::PresentParameters& params, std::unique_ptr<gfx::Device>& device,
                 TextureManager& textures, BufferPool& pool) {
    // The old device goes before a new one is requested, so each failing return leaves the caller
    // with none.
    device.reset();
    gfx::Driver* d3d = enumeration.direct3d.get();
    AdapterInfo* adapter = enumeration.current();
    if (d3d == nullptr || adapter == nullptr) {
        host.write("Cant create any HAL D3D_Device!");
        return kNoDeviceCreated;
    }
    gfx::DisplayMode desktop;
    const bool haveDesktop = gfx::succeeded(d3d->getAdapterDisplayMode(0, desktop));
    // A failed desktop query ends the call only when the desktop's settings were asked for; the
    // chosen mode can do without them.
    if (!haveDesktop && choice.useDesktopSettings) {
        host.write("Cant get Desktop DisplayMode!");
        return kNoDesktopMode;
    }

    params = gfx::PresentParameters{};
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (choice.debugWindowed) {
        // The window is placed before it is measured, so the back buffer gets the size after the
        // move. This branch wins when useDesktopSettings is set as well.
        host.placeDebugWindow();
        host.clientSize(w, h);
        params.windowed = true;
        params.backBufferWidth = w;
        params.backBufferHeight = h;
        params.backBufferFormat = choice.hostWindow && adapter->currentMode < adapter->modes.size()
                                      ? adapter->modes[adapter->currentMode].format
                                      : desktop.format;
        params.backBufferCount = 0;
    } else if (choice.useDesktopSettings) {
        host.clientSize(w, h);
        params.windowed = false;
        params.backBufferWidth = w;
        params.backBufferHeight = h;
        // A desktop in packed 24-bit colour gets a 16-bit back buffer; other desktop formats are
        // used unchanged.
        params.backBufferFormat =
            desktop.format == gfx::Format::R8G8B8 ? gfx::Format::R5G6B5 : desktop.format;
        params.backBufferCount = 1;
    } else {
        const DisplayModeEntry& mode = adapter->modes[adapter->currentMode];
        params.windowed = false;
        params.backBufferWidth = mode.width;
        params.backBufferHeight = mode.height;
        params.backBufferFormat = mode.format;
        params.backBufferCount = 1;
    }
    params.swapEffect = gfx::SwapEffect::Discard;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = adapter->depthFormat;
    params.multiSampleType = adapter->multiSample;

    // Enumeration accepts a depth format once any one colour format goes with it, so the pair in
    // use here is tested again.
    if (gfx::failed(d3d->checkDepthStencilMatch(0, gfx::DeviceType::Hal, params.backBufferFormat,
                                                params.backBufferFormat, params.autoDepthStencilFormat))) {
        params.autoDepthStencilFormat = gfx::Format::D16;
    }
    // The sample count has the same limit: it may have been approved for another colour format,
    // and 0 turns multisampling off.
    if (gfx::failed(d3d->checkDeviceMultiSampleType(0, gfx::DeviceType::Hal, params.backBufferFormat, false,
                                                    params.multiSampleType))) {
        params.multiSampleType = 0;
    }
    const bool hardware = (adapter->caps.devCaps & gfx::DevCaps::TlVertexSystemMemory) != 0 &&
                          adapter->caps.vertexShaderVersion >= 0xFFFE0100u;
    const std::uint32_t behaviour =
        hardware ? gfx::CreateFlags::HardwareVertexProcessing : gfx::CreateFlags::SoftwareVertexProcessing;

    // Without a window neither attempt can make a device.
    const bool hasWindow = host.hasWindow();
    // A null window can be valid, for drawing offscreen, so hasWindow decides whether to try, not
    // the pointer.
    gfx::WindowHandle window = hasWindow ? host.deviceWindow() : nullptr;
    if (!hasWindow ||
        gfx::failed(d3d->createDevice(0, gfx::DeviceType::Hal, window, behaviour, params, device))) {
        host.write("Cant create HAL D3D_Device, try use safe mode.");
        // Size, colour, depth and sampling are replaced, while windowed, the buffer count and the
        // swap effect stay as chosen. The caller's params end up describing the device really
        // made.
        params.multiSampleType = 0;
        params.autoDepthStencilFormat = gfx::Format::D16;
        params.backBufferFormat = gfx::Format::R5G6B5;
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        if (!hasWindow ||
            gfx::failed(d3d->createDevice(0, gfx::DeviceType::Hal, window,
                                          gfx::CreateFlags::SoftwareVertexProcessing, params, device))) {
            device.reset();
            host.write("Cant create any HAL D3D_Device!");
            return kNoDeviceCreated;
        }
    }

    // The format passed is the one left after a possible fallback. The callback holds a reference
    // to host, so host must outlive its use by the texture manager.
    textures.initialise(d3d, device.get(), params.backBufferFormat, window, [&host] { host.hideCursor(); });
    pool.attach(device.get());

    gfx::GammaRamp current;
    device->getGammaRamp(current);
    device->setGammaRamp(gfx::GammaFlags::Calibrate, gammaRampFor(choice.gamma));

    host.write("Create D3D_Device Complete");
    host.initDeviceObjects(*device);
    host.write("Init D3D_Device Complete");
    host.showLoadingScreen(*device);
    return kDeviceCreated;
}

}  // namespace render
