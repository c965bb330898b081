#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP only set a flag: the window system turns it into a Close event, so the saver
// leaves through its ordinary teardown. Session managers end screensavers with SIGTERM.
void installTerminationHandlers();

// True once one of the signals arrived; stays true.
bool terminationRequested();

// The first termination signal that arrived; 0 while none has.
int terminationSignal();

// Ends the process by `signal` with its default action, after the saver has torn itself down: a
// host then sees the ending it asked for rather than a plain exit.
void endBySignal(int signal);

}  // namespace platform
