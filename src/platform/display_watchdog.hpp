#pragma once

#include <functional>
#include <thread>

namespace platform {

// Ends the process when a display connection dies, even while the main thread is stuck in a call
// that waits on the dead server (a buffer swap inside the GL driver never returns then, so no check
// of the frame loop and no I/O error handler ever runs). A thread of its own waits for the
// connection's socket to hang up; then `lastWords` runs (it must not touch the display) and the
// process ends with status 1, without destructors, which would talk to the dead server again.
// Whoever sees the display's death first (the watchdog, or Xlib's I/O error handler on the main
// thread) ends the process here: the watching watchdog's last words are said once, then status 1.
[[noreturn]] void endForLostDisplay();

class DisplayWatchdog {
  public:
    // A watchdog that watches nothing yet.
    DisplayWatchdog() = default;
    ~DisplayWatchdog();
    DisplayWatchdog(const DisplayWatchdog&) = delete;
    DisplayWatchdog& operator=(const DisplayWatchdog&) = delete;

    // Watches the connection on `socket` from now on. `lastWords` gets at most
    // `kLastWordsMs` before the process ends regardless. False when no thread could be started.
    bool watch(int socket, std::function<void()> lastWords);
    // Stops watching; call it before the connection is closed.
    void stop();
    bool watching() const { return thread_.joinable(); }

    static constexpr int kLastWordsMs = 500;

  private:
    void waitForHangUp(int socket);

    std::thread thread_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace platform
