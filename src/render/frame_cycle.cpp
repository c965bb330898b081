/*
 * Steps one frame at a time: measures the elapsed milliseconds, asks the device whether it can
 * draw, and then either resets it or has the host move and draw the scene. FrameTiming carries the
 * state between calls: renderFrame counts drawn frames in it, and onFrameRateTimer turns that
 * count into the displayed rate and starts again from 0.
 */
#include "render/frame_cycle.hpp"

#include "math/view_matrices.hpp"

namespace render {

std::uint32_t elapsedBetween(std::uint32_t now, std::uint32_t earlier) {
    // Unsigned subtraction wraps: now = 5 and earlier = 0xFFFFFFFB give 10. For now = 100 and
    // earlier = 103 the signed value is -3, so the result is 0.
    const auto difference = static_cast<std::int32_t>(now - earlier);
    return difference < 0 ? 0u : static_cast<std::uint32_t>(difference);
}

std::int32_t renderFrame(gfx::Device* device, DeviceHost& host, gfx::PresentParameters& params,
                         FrameTiming& timing, const std::function<std::uint32_t()>& clock, bool followWindow,
                         BufferPool& pool) {
    if (device == nullptr) {
        return gfx::kFail;
    }
    const std::uint32_t now = clock();
    std::uint32_t elapsed = elapsedBetween(now, timing.lastFrameTime);
    if (timing.longestFrameMs != 0 && elapsed > timing.longestFrameMs) {
        elapsed = timing.longestFrameMs;
    }
    timing.lastFrameTime = clock();

    const gfx::Result level = device->testCooperativeLevel();
    if (level == gfx::kErrDeviceLost) {
        return level;
    }
    if (level == gfx::kErrDeviceNotReset) {
        host.write("Device was lost.");
        host.write("Try to restore.");
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        // A zero width or height keeps the previous back buffer size.
        if (followWindow && host.clientSize(w, h) && w > 0 && h > 0) {
            params.backBufferWidth = w;
            params.backBufferHeight = h;
        }
        // A failed reset shows up as the same answer on the next pass, which repeats this.
        device->reset(params);
        pool.attach(device);
        host.initDeviceObjects(*device);
        timing.frameParity = 1;
        host.write("Restore state to complete.");
        host.write("");
        // Read again so that the time spent on the reset does not count as part of the next frame.
        timing.lastFrameTime = clock();
        return level;
    }
    if (gfx::failed(level)) {
        return level;
    }
    host.frameMove(*device, static_cast<float>(elapsed));
    host.render(*device);
    timing.frameParity = 1 - timing.frameParity;
    ++timing.frameCount;
    return 0;
}

void onFrameRateTimer(FrameTiming& timing) {
    timing.framesPerSecond = timing.frameCount;
    timing.frameCount = 0;
}

void baseFrameMove(gfx::Device& device) {
    math::Matrix view;
    math::lookAtMatrix(view, math::Vector3{0, 0, -1}, math::Vector3{0, 0, 0}, math::Vector3{0, 1, 0});
    device.setTransform(gfx::TransformType::View, view);
}

void clearFrame(gfx::Device& device) {
    device.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF0000FF, 1.0f, 0);
}

}  // namespace render
