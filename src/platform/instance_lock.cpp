#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kAcquireRetryMs = 50;
constexpr int kAcquireRetryStepMs = 5;

const char* kindName(LockKind kind) {
    return kind == LockKind::Saver ? "saver" : kind == LockKind::Dialog ? "dialog" : "audio";
}

// Empty when `path` is a real folder (no link) of this user's that others cannot enter; else why not.
std::string whyNotOurs(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return "not a folder";
    }
    if (st.st_uid != ::getuid()) {
        return "owned by another user";
    }
    if ((st.st_mode & 077) != 0) {
        return "open to other users";
    }
    return {};
}

// Makes `path` (not its parents) 0700 when it is missing; then it must be ours.
std::string makeOurs(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::strerror(errno);
    }
    return whyNotOurs(path);
}

bool tryLock(int fd, int operation) {
    int r;
    do {
        r = ::flock(fd, operation | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

int openNoFollow(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

std::string chooseLockFolder(const char* runtimeDir, const std::string& fallback, std::string& said) {
    said.clear();
    if (runtimeDir != nullptr && runtimeDir[0] == '/') {
        const std::string why = makeOurs(runtimeDir);
        if (why.empty()) {
            return runtimeDir;
        }
        said = std::string("the runtime folder ") + runtimeDir + " is not used for locks: " + why;
    }
    const std::string why = makeOurs(fallback);
    if (why.empty()) {
        return fallback;
    }
    said += (said.empty() ? "" : "; ") + fallback + " is not used for locks: " + why;
    return {};
}

const std::string& processLockFolder() {
    static const std::string folder = [] {
        std::string said;
        std::string chosen = chooseLockFolder(std::getenv("XDG_RUNTIME_DIR"),
                                              "/tmp/gravemoor-" + std::to_string(::getuid()), said);
        if (!said.empty()) {
            std::fprintf(stderr, "gravemoor: %s\n", said.c_str());
        }
        return chosen;
    }();
    return folder;
}

std::string displayLockName() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        display = std::getenv("WAYLAND_DISPLAY");
    }
    if (display == nullptr || display[0] == '\0') {
        return "none";
    }
    std::string name(display);
    // An X display names its screen after a dot (":0.1"); a host runs one process per screen of one
    // display, and those share the display's locks (one of them plays the sound).
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        const std::size_t dot = name.find('.', colon);
        if (dot != std::string::npos) {
            name.erase(dot);
        }
    }
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == ':' || c == '-' || c == '_';
        if (!plain) {
            c = '_';
        }
    }
    return name;
}

std::string lockFilePath(const std::string& folder, LockKind kind) {
    if (folder.empty()) {
        return {};
    }
    return folder + "/gravemoor-" + kindName(kind) + "-" + displayLockName() + ".lock";
}

InstanceLocks::InstanceLocks() : InstanceLocks(processLockFolder()) {}

InstanceLocks::InstanceLocks(std::string folder) : folder_(std::move(folder)) {}

InstanceLocks::~InstanceLocks() {
    release(LockKind::Saver);
    release(LockKind::Dialog);
    release(LockKind::Audio);
}

int InstanceLocks::openLockFile(LockKind kind) const {
    const std::string path = lockFilePath(folder_, kind);
    if (path.empty()) {
        return -1;
    }
    // The folder is ours alone, so whatever stands at the name that is not a plain file (a link, a
    // pipe, a folder) is a leftover to be replaced, not a guard to be trusted.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "gravemoor: %s was not a plain file; replaced\n", path.c_str());
        if (::unlink(path.c_str()) != 0 && ::rmdir(path.c_str()) != 0) {
            return -1;
        }
    }
    const int fd = openNoFollow(path);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool InstanceLocks::acquire(LockKind kind) {
    int& slot = fds_[static_cast<int>(kind)];
    if (slot >= 0) {
        return true;
    }
    const int fd = openLockFile(kind);
    if (fd < 0) {
        std::fprintf(stderr, "gravemoor: no %s lock could be made; running without it\n", kindName(kind));
        return true;
    }
    // Another process that only looks holds a shared lock for a moment; an owner holds on. So
    // a refusal counts only once it has lasted a while.
    bool locked = tryLock(fd, LOCK_EX);
    for (int waited = 0; !locked && waited < kAcquireRetryMs; waited += kAcquireRetryStepMs) {
        ::usleep(kAcquireRetryStepMs * 1000);
        locked = tryLock(fd, LOCK_EX);
    }
    if (!locked) {
        ::close(fd);
        return false;
    }
    slot = fd;
    return true;
}

void InstanceLocks::release(LockKind kind) {
    int& slot = fds_[static_cast<int>(kind)];
    if (slot >= 0) {
        ::close(slot);
        slot = -1;
    }
}

bool InstanceLocks::heldElsewhere(LockKind kind) const {
    const int fd = openLockFile(kind);
    if (fd < 0) {
        return false;
    }
    // Looking takes a shared lock: it fails only against an owner's exclusive lock, and lookers
    // never fail against each other.
    const bool free = tryLock(fd, LOCK_SH);
    ::close(fd);
    return !free;
}

}  // namespace platform
