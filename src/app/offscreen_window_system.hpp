#pragma once

#include <deque>
#include <vector>

#include "platform/timer_table.hpp"
#include "platform/window_system.hpp"

namespace app {

// The window system of a saver that draws offscreen (recording and benchmarking): one display of
// the picture's size, windows that exist only as ids, timer and posted events, no input.
class OffscreenWindowSystem final : public platform::WindowSystem {
  public:
    OffscreenWindowSystem(int width, int height) : width_(width), height_(height) {}

    std::vector<platform::DisplayInfo> displays(std::size_t limit) override;
    platform::WindowId createWindow(const platform::WindowDesc& desc) override;
    void destroyWindow(platform::WindowId window) override;
    bool isWindow(platform::WindowId window) const override;
    bool clientSize(platform::WindowId window, int& width, int& height) const override;
    bool peekEvent(platform::Event& out) override;
    void postUser(platform::WindowId window) override;
    void postQuit() override;
    void setTimer(platform::WindowId window, std::uint32_t id, std::uint32_t periodMs) override;
    void killTimer(platform::WindowId window, std::uint32_t id) override;
    void hideCursor() override {}
    platform::EventResult defaultHandling(const platform::Event&) override { return 0; }
    void drawImage(platform::WindowId, const platform::Image&, int, int) override {}
    // No SDL window: the device presents into a picture of its own.
    SDL_Window* sdlWindow(platform::WindowId) const override { return nullptr; }

  private:
    struct Window {
        platform::WindowId id;
        int width;
        int height;
    };
    int width_;
    int height_;
    platform::WindowId nextId_ = 1;
    std::vector<Window> windows_;
    bool closing_ = false;
    std::deque<platform::Event> pending_;
    platform::TimerTable timers_;
};

}  // namespace app
