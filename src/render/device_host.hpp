#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/device.hpp"

namespace render {

// Where the device layer writes its diagnostic lines (the application's log).
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

// What device creation, the frame cycle and the loading screen ask of the application: its log,
// its main window and the virtual operations they call back up through.
class DeviceHost : public LogSink {
  public:
    // Whether there is a main window to make the device on at all.
    virtual bool hasWindow() { return true; }
    // The main window's SDL window; null when it has none (offscreen, where the device draws into
    // a picture of its own).
    virtual gfx::WindowHandle deviceWindow() = 0;
    // The main window's client size in pixels; false without a window.
    virtual bool clientSize(std::uint32_t& width, std::uint32_t& height) = 0;
    // Places the main window at (0, 0), 800 x 600, not topmost, and shows it.
    virtual void placeDebugWindow() = 0;
    virtual void hideCursor() = 0;

    virtual std::int32_t initDeviceObjects(gfx::Device& device) = 0;
    virtual void showLoadingScreen(gfx::Device& device) = 0;
    virtual void frameMove(gfx::Device& device, float elapsedMs) = 0;
    virtual void render(gfx::Device& device) = 0;
};

}  // namespace render
