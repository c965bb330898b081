#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

constexpr int kAcquireRetryMs = 50;
constexpr int kAcquireRetryStepMs = 5;

const char* kindName(LockKind kind) {
    return kind == LockKind::Saver ? "saver" : kind == LockKind::Dialog ? "dialog" : "audio";
}

bool usableDirectory(const char* dir) {
    if (dir == nullptr || dir[0] != '/') {
        return false;
    }
    struct stat st {};
    return ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}

int openLockFile(LockKind kind) {
    const std::string path = lockFilePath(kind);
    int fd;
    do {
        // No symlinks: in a shared temporary folder a planted link must not make us create or
        // lock someone else's file.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool tryLock(int fd, int operation) {
    int r;
    do {
        r = ::flock(fd, operation | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

}  // namespace

std::string lockFilePath(LockKind kind) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (usableDirectory(runtime)) {
        return std::string(runtime) + "/gravemoor-" + kindName(kind) + ".lock";
    }
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        tmp = "/tmp";
    }
    return (tmp / ("gravemoor-" + std::to_string(::getuid()) + "-" + kindName(kind) + ".lock")).string();
}

InstanceLocks::~InstanceLocks() {
    release(LockKind::Saver);
    release(LockKind::Dialog);
    release(LockKind::Audio);
}

bool InstanceLocks::acquire(LockKind kind) {
    int& slot = fds_[static_cast<int>(kind)];
    if (slot >= 0) {
        return true;
    }
    const int fd = openLockFile(kind);
    if (fd < 0) {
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

bool InstanceLocks::heldElsewhere(LockKind kind) {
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
