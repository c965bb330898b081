#pragma once

namespace platform {

// When the X server goes away (the session ended, the server crashed) nothing the saver could
// still do would reach a screen, and Xlib must not be called again: the process ends at once,
// with status 1, instead of spinning inside Xlib on a dead connection. Applies to every X
// connection of the process, SDL's included.
void endProcessWhenDisplayIsLost();

}  // namespace platform
