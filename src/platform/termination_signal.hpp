#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP (the terminal or session going away) only set a flag: the window system turns it
// into a Close event, so the saver leaves through its ordinary teardown. Session managers end screensavers
// with SIGTERM.
void installTerminationHandlers();

// True once any of them arrived; stays true.
bool terminationRequested();

}  // namespace platform
