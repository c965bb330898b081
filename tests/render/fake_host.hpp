#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/device_host.hpp"

namespace fixtures {

// A host that keeps its log lines and counts the operations the device layer calls back.
class FakeHost : public render::DeviceHost {
  public:
    // The view is copied into a string, so the caller's text need not outlive the call.
    void write(std::string_view line) override { log.emplace_back(line); }
    bool hasWindow() override { return windowed; }
    gfx::WindowHandle deviceWindow() override { return window; }
    bool clientSize(std::uint32_t& w, std::uint32_t& h) override {
        w = width;
        h = height;
        return true;
    }
    void placeDebugWindow() override {
        // The new size is what clientSize() reports from then on, which lets a test see whether
        // placement came first.
        ++debugPlacements;
        width = 800;
        height = 600;
    }
    void hideCursor() override { ++cursorHidden; }
    std::int32_t initDeviceObjects(gfx::Device&) override {
        // Markers in angle brackets share the log with ordinary lines, so one comparison covers
        // the order of both.
        log.emplace_back("<initDeviceObjects>");
        return 0;
    }
    void showLoadingScreen(gfx::Device&) override { log.emplace_back("<showLoadingScreen>"); }
    void frameMove(gfx::Device&, float elapsedMs) override { moves.push_back(elapsedMs); }
    void render(gfx::Device& device) override {
        ++renders;
        // Presents itself, as the frame code expects of a host.
        device.present();
    }

    std::vector<std::string> log;
    std::vector<float> moves;
    int renders = 0;
    int debugPlacements = 0;
    int cursorHidden = 0;
    // Answers hasWindow() on its own; the handle below stays null even when a window is reported.
    bool windowed = true;
    gfx::WindowHandle window = nullptr;
    std::uint32_t width = 1280;
    std::uint32_t height = 1024;
};

}  // namespace fixtures
