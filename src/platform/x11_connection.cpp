#include "platform/x11_connection.hpp"

#include "platform/display_watchdog.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {
namespace {

int onDisplayLost(Display*) {
    // No destructors: they would talk to the dead connection again. A hosted run's watchdog may
    // see the same death at the same moment; its last words are said once, by either side.
    endForLostDisplay();
}

}  // namespace

void endProcessWhenDisplayIsLost() {
    XSetIOErrorHandler(onDisplayLost);
}

}  // namespace platform
