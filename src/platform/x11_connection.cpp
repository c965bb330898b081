#include "platform/x11_connection.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {
namespace {

int onDisplayLost(Display*) {
    // No destructors: they would talk to the dead connection again.
    ::_exit(1);
}

}  // namespace

void endProcessWhenDisplayIsLost() {
    XSetIOErrorHandler(onDisplayLost);
}

}  // namespace platform
