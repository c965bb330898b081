#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// The marks a running saver leaves for others to find: the saver lock, held by a process with
// saver windows (preview, test or full screen), the dialog lock, held while the configuration
// dialog is open, and the audio lock, held by the one process of a host's several (one per
// monitor) that plays the sound.
enum class LockKind { Saver = 0, Dialog = 1, Audio = 2 };

// The folder for the locks: `runtimeDir` ($XDG_RUNTIME_DIR) when it is a folder of this user's that
// nobody else may enter (a named one that does not exist yet is made so), else `fallback`, made
// 0700 and checked the same way; "" when neither will do. `said` gets a line for the user when a
// folder is passed over for a reason they may want to mend.
std::string chooseLockFolder(const char* runtimeDir, const std::string& fallback, std::string& said);

// The process's folder, chosen once on first use (the runtime folder, else /tmp/gravemoor-UID),
// so that a folder appearing later does not move its locks.
const std::string& processLockFolder();

// gravemoor-<kind>-<display>.lock in `folder`: each display (each session of a user) has locks of
// its own. "" when there is no folder.
std::string lockFilePath(const std::string& folder, LockKind kind);
// The display's part of the lock files' names, from DISPLAY (without its screen number) or
// WAYLAND_DISPLAY.
std::string displayLockName();

// Locks held by this process until it ends (or the object goes). flock locks vanish with the
// process, so a crashed saver never blocks the next one.
class InstanceLocks {
  public:
    // In the process's lock folder.
    InstanceLocks();
    explicit InstanceLocks(std::string folder);
    InstanceLocks(const InstanceLocks&) = delete;
    InstanceLocks& operator=(const InstanceLocks&) = delete;
    ~InstanceLocks();

    // Takes the lock unless another process holds it (false); a lock refused for about 50 ms
    // is held, a shorter refusal was a look by `heldElsewhere`. When no lock can be made at all
    // the caller goes on without one (true), as two savers are better than none, and standard
    // error says so.
    bool acquire(LockKind kind);
    void release(LockKind kind);
    bool holds(LockKind kind) const { return fds_[static_cast<int>(kind)] >= 0; }

    // Whether some other process holds the lock right now. Only meaningful for a kind this process
    // does not hold itself.
    bool heldElsewhere(LockKind kind) const;

  private:
    int openLockFile(LockKind kind) const;

    std::string folder_;
    std::array<int, 3> fds_{-1, -1, -1};
};

}  // namespace platform
