#pragma once

#include <array>
#include <string>

namespace platform {

// The marks a running saver leaves for others to find: the saver lock, held by a process with
// saver windows (preview, test or full screen), the dialog lock, held while the configuration
// dialog is open, and the audio lock, held by the one process of a host's several (one per
// monitor) that plays the sound.
enum class LockKind { Saver = 0, Dialog = 1, Audio = 2 };

// $XDG_RUNTIME_DIR/gravemoor-<kind>.lock, or gravemoor-<uid>-<kind>.lock in the temporary folder
// when there is no runtime folder.
std::string lockFilePath(LockKind kind);

// Locks held by this process until it ends (or the object goes). flock locks vanish with the
// process, so a crashed saver never blocks the next one.
class InstanceLocks {
  public:
    InstanceLocks() = default;
    InstanceLocks(const InstanceLocks&) = delete;
    InstanceLocks& operator=(const InstanceLocks&) = delete;
    ~InstanceLocks();

    // Takes the lock unless another process holds it (false); a lock refused for about 50 ms
    // is held, a shorter refusal was a look by `heldElsewhere`. A lock file that cannot be opened
    // at all guards nothing, so the caller goes on (true, without a lock).
    bool acquire(LockKind kind);
    void release(LockKind kind);
    bool holds(LockKind kind) const { return fds_[static_cast<int>(kind)] >= 0; }

    // Whether some other process holds the lock right now. Only meaningful for a kind this process
    // does not hold itself.
    static bool heldElsewhere(LockKind kind);

  private:
    std::array<int, 3> fds_{-1, -1, -1};
};

}  // namespace platform
