/*
 * Stands in for a desktop when the scene is drawn into a picture: windows are mere records with an
 * id and the picture's size. Creating and destroying them sends events at once, while user and
 * quit events wait in a queue that the caller empties by polling, together with timers and a
 * termination request.
 */
#include "app/offscreen_window_system.hpp"

#include <algorithm>

#include "platform/clock.hpp"
#include "platform/termination_signal.hpp"

namespace app {

using platform::Event;
using platform::EventKind;
using platform::WindowId;

std::vector<platform::DisplayInfo> OffscreenWindowSystem::displays(std::size_t limit) {
    std::vector<platform::DisplayInfo> out;
    // A limit of 0 gives an empty list; any other gives the one display, the size of the picture.
    if (limit > 0) {
        out.push_back(platform::DisplayInfo{"offscreen", "offscreen", true, true,
                                            platform::Rect{0, 0, width_, height_}});
    }
    return out;
}

WindowId OffscreenWindowSystem::createWindow(const platform::WindowDesc& desc) {
    // Every window covers the picture: the device draws the whole of it.
    if (desc.style == platform::WindowStyle::Child) {
        return platform::kNoWindow;
    }
    const WindowId id = nextId_++;
    // Listed before Create is sent, so a handler can already ask for the window's size by its id.
    windows_.push_back(Window{id, width_, height_});
    dispatch(Event{EventKind::Create, id, 0});
    return id;
}

void OffscreenWindowSystem::destroyWindow(WindowId window) {
    const auto before = windows_.size();
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.id == window; }),
        windows_.end());
    timers_.killWindow(window);
    // Destroy is sent only if the id was listed, so destroying a window twice reports it once. By
    // then the window and its timers are gone.
    if (windows_.size() != before) {
        dispatch(Event{EventKind::Destroy, window, 0});
    }
}

bool OffscreenWindowSystem::isWindow(WindowId window) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const Window& w) { return w.id == window; });
}

// When the id is unknown, width and height are left untouched.
bool OffscreenWindowSystem::clientSize(WindowId window, int& width, int& height) const {
    for (const Window& w : windows_) {
        if (w.id == window) {
            width = w.width;
            height = w.height;
            return true;
        }
    }
    return false;
}

// Posted events go first in the order they were posted, then the termination request, then due
// timers; one event per call, false when nothing waits.
bool OffscreenWindowSystem::peekEvent(Event& out) {
    if (!pending_.empty()) {
        out = pending_.front();
        pending_.pop_front();
        return true;
    }
    // A termination signal closes the picture as it closes a window on the desktop.
    if (!closing_ && !windows_.empty() && platform::terminationRequested()) {
        // Remembers that Close was sent: the request stays raised, and without this every later
        // poll would return Close again and timers would never get their turn.
        closing_ = true;
        out = Event{EventKind::Close, windows_.front().id, 0};
        return true;
    }
    return timers_.takeDue(platform::timeGetTime(), out);
}

void OffscreenWindowSystem::postUser(WindowId window) {
    pending_.push_back(Event{EventKind::User, window, 0});
}

void OffscreenWindowSystem::postQuit() {
    // Queued behind events already posted, so those are still delivered before the quit.
    pending_.push_back(Event{EventKind::Quit, platform::kNoWindow, 0});
}

void OffscreenWindowSystem::setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) {
    // The current time is passed along as the start of the period, from the same clock that
    // peekEvent uses to find due timers.
    timers_.set(window, id, periodMs, platform::timeGetTime());
}

void OffscreenWindowSystem::killTimer(WindowId window, std::uint32_t id) {
    timers_.kill(window, id);
}

}  // namespace app
