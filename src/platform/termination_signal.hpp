#pragma once

namespace platform {

// SIGTERM and SIGINT only set a flag: the window system turns it into a Close event, so the saver
// leaves through its ordinary teardown. Session managers end screensavers with SIGTERM.
void installTerminationHandlers();

// True once either signal arrived; stays true.
bool terminationRequested();

}  // namespace platform
