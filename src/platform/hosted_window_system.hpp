#pragma once

#include <deque>
#include <memory>

#include "platform/host_window.hpp"
#include "platform/timer_table.hpp"
#include "platform/window_system.hpp"

namespace platform {

// The window system of a saver drawing into a host's window (XScreenSaver, a locker, a settings
// preview, a Wayland compositor's layer surface): the one window there is is the host's, its size
// is followed as the host changes it, and no input ever reaches the saver; the host decides when it
// ends. A termination signal or the window's end closes it.
class HostedWindowSystem final : public WindowSystem {
  public:
    explicit HostedWindowSystem(std::unique_ptr<HostWindow> window);

    HostWindow& hostWindow() { return *window_; }

    std::vector<DisplayInfo> displays(std::size_t limit) override;
    WindowId createWindow(const WindowDesc& desc) override;
    void destroyWindow(WindowId window) override;
    bool isWindow(WindowId window) const override;
    bool clientSize(WindowId window, int& width, int& height) const override;
    bool peekEvent(Event& out) override;
    void postUser(WindowId window) override;
    void postQuit() override;
    void setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) override;
    void killTimer(WindowId window, std::uint32_t id) override;
    // The cursor is the host's.
    void hideCursor() override {}
    EventResult defaultHandling(const Event&) override { return 0; }
    void drawImage(WindowId, const Image&, int, int) override {}
    SDL_Window* sdlWindow(WindowId) const override { return nullptr; }

  private:
    static constexpr WindowId kHostWindow = 1;

    std::unique_ptr<HostWindow> window_;
    bool created_ = false;
    bool closing_ = false;
    std::deque<Event> pending_;
    TimerTable timers_;
};

}  // namespace platform
