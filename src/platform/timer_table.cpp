/*
 * Keeps timers in a list that `takeDue` searches from the front, moving each one served to the
 * back.
 */
#include "platform/timer_table.hpp"

#include <algorithm>

#include "platform/clock.hpp"

namespace platform {

void TimerTable::set(WindowId window, std::uint32_t id, std::uint32_t periodMs, std::uint32_t now) {
    // Replaces a timer of the same window and id, so a pair occurs once.
    kill(window, id);
    timers_.push_back(Timer{window, id, periodMs, now});
}

void TimerTable::kill(WindowId window, std::uint32_t id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; });
}

void TimerTable::killWindow(WindowId window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

bool TimerTable::takeDue(std::uint32_t now, Event& out) {
    for (Timer& t : timers_) {
        if (elapsedMilliseconds(now, t.start) >= t.period) {
            // Counts from now, not from the missed moment: a 1000 ms timer first asked at 3500
            // fires once, then at 4500.
            t.start = now;
            // Filled in before the rotation, after which `t` refers to another timer.
            out = Event{EventKind::Timer, t.window, t.id};
            // Serve the others before this one comes round again.
            std::rotate(timers_.begin(), timers_.begin() + (&t - timers_.data()) + 1, timers_.end());
            return true;
        }
    }
    return false;
}

}  // namespace platform
