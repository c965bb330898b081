/*
 * Merges SDL input, X11 preview activity, termination signals and timers into one stream that
 * peekEvent hands out an event at a time. Queued events go first, then a termination request,
 * newly polled SDL input, previews, activation changes and finally due timers. Window ids tie
 * slots, timers, focus and queued events together.
 */
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/activation_tracker.hpp"
#include "platform/held_keys.hpp"
#include "platform/timer_table.hpp"
#include "platform/window_system.hpp"

union SDL_Event;

namespace platform {

class X11PreviewWindow;

// The window system on SDL2 (X11 or Wayland); preview children of foreign windows use Xlib.
class SdlWindowSystem final : public WindowSystem {
  public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;

    // In a Wayland session, SDL's Wayland driver rather than X11 through XWayland; before the
    // first window or display is asked for.
    void preferWayland() { preferWayland_ = true; }

    std::vector<DisplayInfo> displays(std::size_t limit) override;
    WindowId createWindow(const WindowDesc& desc) override;
    void destroyWindow(WindowId window) override;
    bool isWindow(WindowId window) const override;
    bool clientSize(WindowId window, int& width, int& height) const override;
    bool pixelSize(WindowId window, int& width, int& height) const override;
    bool peekEvent(Event& out) override;
    void postUser(WindowId window) override;
    void postQuit() override;
    void setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) override;
    void killTimer(WindowId window, std::uint32_t id) override;
    void hideCursor() override;
    EventResult defaultHandling(const Event& event) override;
    void drawImage(WindowId window, const Image& image, int x, int y) override;
    SDL_Window* sdlWindow(WindowId window) const override;

  private:
    // Once stored, a slot has either `sdl` or `preview` set; clientSize relies on this when `sdl`
    // is null.
    struct Slot {
        WindowId id = kNoWindow;
        WindowId owner = kNoWindow;
        SDL_Window* sdl = nullptr;
        std::unique_ptr<X11PreviewWindow> preview;
    };

    bool startVideo();
    Slot* slot(WindowId window);
    const Slot* slot(WindowId window) const;
    WindowId fromSdlId(std::uint32_t sdlId) const;
    WindowId firstWindow() const;
    // Three motions waiting for one window queue a single SetCursor and MouseMove pair.
    bool translate(const SDL_Event& event);
    // Also drops the window's timers and queued events, except Quit; later slots move down one
    // index.
    void destroySlot(std::size_t index);

    bool preferWayland_ = false;
    bool videoStarted_ = false;
    // Sticky: after a failed start, startVideo returns false without trying again.
    bool videoFailed_ = false;
    // The signal flag stays set, so this limits it to one Close.
    bool terminationSeen_ = false;
    WindowId nextId_ = 1;
    std::vector<Slot> slots_;
    std::deque<Event> pending_;
    TimerTable timers_;
    ActivationTracker activation_;
    HeldKeys heldKeys_;
};

}  // namespace platform
