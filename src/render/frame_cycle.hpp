#pragma once

#include <cstdint>
#include <functional>

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/device_host.hpp"

namespace render {

// The frame timing the application keeps.
struct FrameTiming {
    std::uint32_t lastFrameTime = 0;  // millisecond clock reading of the last frame step
    std::uint32_t frameParity = 1;    // flipped after every presented frame, 1 after a reset
    std::uint32_t frameCount = 0;     // frames since the last one-second tick
    std::uint32_t framesPerSecond = 0;
    // The longest frame the scene is given, in ms; 0: any. A stopped process (SIGSTOP while an
    // unlock dialog is up), a suspended machine or a debugger pause then neither jumps the scene
    // nor makes it replay hours of spawn rounds in one frame. Fixed steps are never clamped.
    std::uint32_t longestFrameMs = 0;
};

// The clamp for frames measured on the real clock.
inline constexpr std::uint32_t kLongestMeasuredFrameMs = 500;

// Milliseconds from `earlier` to `now` of a 32-bit millisecond clock: their difference read as a
// signed number, so it stays right across the clock's wrap, and 0 for a clock that stepped back.
std::uint32_t elapsedBetween(std::uint32_t now, std::uint32_t earlier);

// One frame step: elapsed time, the cooperation test with recovery after a loss, then the host's
// frameMove and render. 0 after a drawn frame; the device's code when it is lost, or after a
// reset; a failure code without a device. When `followWindow` is set the back buffer takes the
// window's client size at a reset, and the pool re-reads the viewport.
std::int32_t renderFrame(gfx::Device* device, DeviceHost& host, gfx::PresentParameters& params,
                         FrameTiming& timing, const std::function<std::uint32_t()>& clock, bool followWindow,
                         BufferPool& pool);

// Timer 7: the frames of the period that ended become the figure shown.
void onFrameRateTimer(FrameTiming& timing);

// What an application without a scene does each frame: a fixed view from (0, 0, -1) at the origin.
void baseFrameMove(gfx::Device& device);

// The frame's first clear: the whole target opaque blue, depth 1, stencil 0.
void clearFrame(gfx::Device& device);

}  // namespace render
