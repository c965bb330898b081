/*
 * Waits by asking `peekEvent` again after each millisecond's sleep.
 */
#include "platform/window_system.hpp"

#include "platform/clock.hpp"

namespace platform {

void WindowSystem::waitEvent(Event& out) {
    while (!peekEvent(out)) {
        sleepMilliseconds(1);
    }
}

}  // namespace platform
