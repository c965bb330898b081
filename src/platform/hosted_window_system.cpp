/*
 * Presents a host's surface as a window system with a single window, kHostWindow. Creating and
 * destroying that window only flips `created_` and dispatches Create or Destroy, while posted User
 * and Quit events wait in `pending_` until peekEvent hands them out. Each peek yields at most one
 * event: queued ones first, then a Close found by pumping the host, then a due timer.
 */
#include "platform/hosted_window_system.hpp"

#include <cstdio>

#include "platform/clock.hpp"
#include "platform/termination_signal.hpp"

namespace platform {

HostedWindowSystem::HostedWindowSystem(std::unique_ptr<HostWindow> window) : window_(std::move(window)) {}

std::vector<DisplayInfo> HostedWindowSystem::displays(std::size_t limit) {
    std::vector<DisplayInfo> out;
    if (limit > 0) {
        out.push_back(DisplayInfo{"host window", "host window", true, true,
                                  Rect{0, 0, window_->width(), window_->height()}});
    }
    return out;
}

WindowId HostedWindowSystem::createWindow(const WindowDesc&) {
    // Whatever the mode asks for, the saver draws into the host's window, once.
    if (created_ || !window_->alive()) {
        return kNoWindow;
    }
    // Set before Create goes out, so a handler of that event already gets answers from isWindow
    // and clientSize.
    created_ = true;
    dispatch(Event{EventKind::Create, kHostWindow, 0});
    return kHostWindow;
}

void HostedWindowSystem::destroyWindow(WindowId window) {
    // The host's window stays: only our hold on it ends.
    if (window == kHostWindow && created_) {
        // By the time Destroy goes out, isWindow is false and the window's timers are gone, so
        // none can fire for it later.
        created_ = false;
        timers_.killWindow(window);
        dispatch(Event{EventKind::Destroy, window, 0});
    }
}

bool HostedWindowSystem::isWindow(WindowId window) const {
    return created_ && window == kHostWindow;
}

bool HostedWindowSystem::clientSize(WindowId window, int& width, int& height) const {
    if (!isWindow(window)) {
        return false;
    }
    width = window_->width();
    height = window_->height();
    return true;
}

bool HostedWindowSystem::peekEvent(Event& out) {
    if (!pending_.empty()) {
        out = pending_.front();
        pending_.pop_front();
        return true;
    }
    // `closing_` makes Close come out once. After it the host is no longer pumped, but posted
    // events and timers still arrive.
    if (!closing_ && created_) {
        const bool alive = window_->pump();
        if (!alive || terminationRequested()) {
            if (!alive) {
                std::fprintf(stderr, "gravemoor: %s; ending\n", window_->goneReason());
            }
            closing_ = true;
            out = Event{EventKind::Close, kHostWindow, 0};
            return true;
        }
    }
    return timers_.takeDue(timeGetTime(), out);
}

void HostedWindowSystem::postUser(WindowId window) {
    pending_.push_back(Event{EventKind::User, window, 0});
}

void HostedWindowSystem::postQuit() {
    pending_.push_back(Event{EventKind::Quit, kNoWindow, 0});
}

void HostedWindowSystem::setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) {
    timers_.set(window, id, periodMs, timeGetTime());
}

void HostedWindowSystem::killTimer(WindowId window, std::uint32_t id) {
    timers_.kill(window, id);
}

}  // namespace platform
