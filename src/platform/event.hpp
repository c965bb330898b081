#pragma once

#include <cstdint>

namespace platform {

// Windows are named by small integers handed out by the window system; 0 is no window.
using WindowId = std::uint32_t;
constexpr WindowId kNoWindow = 0;

// One kind per window message the saver reacts to. System commands and power notifications
// have no source on a Linux desktop (the session, not the window, suspends or switches), so
// there are no kinds for them.
enum class EventKind : std::uint8_t {
    Create,       // sent while the window is being created
    Paint,        // part of the window needs drawing again
    Close,        // the user or the session asks the window to close
    Destroy,      // the window is gone
    SetCursor,    // the pointer moved over the window: which cursor to show
    ActivateApp,  // param 1: the application became active, 0: it lost activation
    KeyDown,      // param: the key code
    LeftButtonDown,
    RightButtonDown,
    MiddleButtonDown,
    MouseMove,
    User,   // posted by the application itself
    Timer,  // param: the timer id
    Quit,   // ends the message loop
};

struct Event {
    EventKind kind = EventKind::User;
    WindowId window = kNoWindow;
    std::uint32_t param = 0;
};

// What a handler answers for an event, as a window procedure would.
using EventResult = std::intptr_t;

}  // namespace platform
