#pragma once

#include <cstdint>
#include <vector>

#include "platform/event.hpp"

namespace platform {

// Periodic window timers. A timer that came due several times while nobody asked reports once,
// like a window timer whose messages are merged.
class TimerTable {
  public:
    void set(WindowId window, std::uint32_t id, std::uint32_t periodMs, std::uint32_t now);
    void kill(WindowId window, std::uint32_t id);
    void killWindow(WindowId window);
    // The Timer event of the first timer due at `now`, which then starts its next period.
    bool takeDue(std::uint32_t now, Event& out);
    bool empty() const { return timers_.empty(); }

  private:
    struct Timer {
        WindowId window;
        std::uint32_t id;
        std::uint32_t period;
        std::uint32_t start;
    };
    std::vector<Timer> timers_;
};

}  // namespace platform
