#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/event.hpp"

struct SDL_Window;

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A picture in memory: 0xAARRGGBB per pixel, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// One display of the desktop as the window system reports it.
struct DisplayInfo {
    std::string deviceName;
    std::string monitorName;
    bool attached = true;  // part of the desktop, so a window can be placed on it
    bool primary = false;
    Rect bounds;  // desktop coordinates
};

enum class WindowStyle : std::uint8_t {
    FullScreenPopup,  // borderless, above all others, covering `rect`
    Captioned,        // an ordinary window with title bar, close and minimise; `rect` is its client area
    Child,            // a child of the foreign window `parent`, filling its client area
};

struct WindowDesc {
    WindowStyle style = WindowStyle::Captioned;
    Rect rect;
    std::string title;           // UTF-8
    WindowId owner = kNoWindow;  // owned windows stay above their owner and go with it
    std::uint64_t parent = 0;    // the native handle (an X11 window id) for Child
    const Image* icon = nullptr;
};

using WindowProcedure = std::function<EventResult(const Event&)>;

// Windows, their events, timers and the cursor: what the saver's shell asks of the desktop.
// Every window is created able to take an OpenGL context later.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // At most `limit` displays, primary first.
    virtual std::vector<DisplayInfo> displays(std::size_t limit) = 0;

    // Every event of every window goes through this procedure: `dispatch`, and the Create
    // event sent from inside `createWindow`.
    void setWindowProcedure(WindowProcedure procedure) { procedure_ = std::move(procedure); }
    EventResult dispatch(const Event& event) {
        return procedure_ ? procedure_(event) : defaultHandling(event);
    }

    // kNoWindow when the window cannot be created.
    virtual WindowId createWindow(const WindowDesc& desc) = 0;
    // Destroys the window and every window it owns.
    virtual void destroyWindow(WindowId window) = 0;
    virtual bool isWindow(WindowId window) const = 0;
    virtual bool clientSize(WindowId window, int& width, int& height) const = 0;
    // The client area in pixels, what a back buffer drawn at the window's own size needs: larger
    // than its size on a scaled (HiDPI) output of a window system that counts in scaled units.
    virtual bool pixelSize(WindowId window, int& width, int& height) const {
        return clientSize(window, width, height);
    }

    // Takes the next event without waiting; false when there is none.
    virtual bool peekEvent(Event& out) = 0;
    // Waits for the next event; timers keep a waiting loop alive.
    void waitEvent(Event& out);
    virtual void postUser(WindowId window) = 0;
    virtual void postQuit() = 0;

    // Timer events arrive when nothing else is waiting; setting an id again restarts it.
    virtual void setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) = 0;
    virtual void killTimer(WindowId window, std::uint32_t id) = 0;

    // Hidden until a SetCursor event reaches `defaultHandling`, which shows the arrow again.
    virtual void hideCursor() = 0;
    // What happens to an event that the application passes on.
    virtual EventResult defaultHandling(const Event& event) = 0;

    // Copies `image` unscaled into a preview window with its top-left corner at (x, y). Windows
    // of the device are drawn by the device alone.
    virtual void drawImage(WindowId window, const Image& image, int x, int y) = 0;

    // The SDL window behind `window`, for the rendering device; null for foreign-parented or
    // unknown windows.
    virtual SDL_Window* sdlWindow(WindowId window) const = 0;

  private:
    WindowProcedure procedure_;
};

}  // namespace platform
