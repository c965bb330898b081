/*
 * Exercises the per-process locks that tell whether a saver or a dialog is already running. The
 * fixture points XDG_RUNTIME_DIR at a fresh folder, so lock files of a real session are not
 * touched. Contention is staged with a forked child, with a second open of the lock file, and with
 * a symlink in its place.
 */
#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using platform::InstanceLocks;
using platform::LockKind;

class InstanceLock : public ::testing::Test {
  protected:
    InstanceLock() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-lock-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ~InstanceLock() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(InstanceLock, LivesInTheRuntimeFolderOrTheTemporaryOneWithTheUserId) {
    EXPECT_EQ(platform::lockFilePath(LockKind::Saver), (dir / "gravemoor-saver.lock").string());
    EXPECT_EQ(platform::lockFilePath(LockKind::Dialog), (dir / "gravemoor-dialog.lock").string());
    ::setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    const std::string fallback = platform::lockFilePath(LockKind::Saver);
    EXPECT_NE(fallback.find("gravemoor-" + std::to_string(::getuid()) + "-saver.lock"), std::string::npos);
    EXPECT_EQ(fallback.find(dir.string()), std::string::npos);
}

TEST_F(InstanceLock, ALockHeldByAnotherProcessIsSeenAndRefused) {
    // The child reports on ready whether it got the lock, and keeps it until the parent writes to
    // done. Without both pipes the checks would race with the child.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLocks mine;
        const char ok = mine.acquire(LockKind::Saver) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    EXPECT_TRUE(InstanceLocks::heldElsewhere(LockKind::Saver));
    EXPECT_FALSE(InstanceLocks::heldElsewhere(LockKind::Dialog));
    InstanceLocks second;
    EXPECT_FALSE(second.acquire(LockKind::Saver));
    EXPECT_FALSE(second.holds(LockKind::Saver));
    EXPECT_TRUE(second.acquire(LockKind::Dialog));

    // The lock goes with its process, however that ends.
    (void)!::write(done[1], "x", 1);
    // Waiting for the child to end guarantees that its descriptors are closed, and the lock
    // dropped, before the next look.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(InstanceLocks::heldElsewhere(LockKind::Saver));
    EXPECT_TRUE(second.acquire(LockKind::Saver));
    second.release(LockKind::Saver);
    EXPECT_FALSE(InstanceLocks::heldElsewhere(LockKind::Saver));
}

TEST_F(InstanceLock, AProcessThatOnlyLooksDoesNotKeepTheLockFromItsOwner) {
    // A look in progress: another open of the lock file holding the shared lock for a moment.
    const int looker = ::open(platform::lockFilePath(LockKind::Saver).c_str(), O_RDWR | O_CREAT, 0600);
    // flock locks belong to an open file, not to a process, so this second open conflicts with the
    // owner's even here.
    ASSERT_GE(looker, 0);
    ASSERT_EQ(::flock(looker, LOCK_SH | LOCK_NB), 0);
    std::thread done([looker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        ::close(looker);
    });
    // The shared lock is still there for about 15 ms, so acquire has to outlast it rather than
    // give up at the first conflict.
    InstanceLocks owner;
    EXPECT_TRUE(owner.acquire(LockKind::Saver));
    EXPECT_TRUE(owner.holds(LockKind::Saver));
    done.join();
}

TEST_F(InstanceLock, APlantedLinkIsNotFollowed) {
    const std::filesystem::path target = dir / "victim";
    std::filesystem::create_symlink(target, dir / "gravemoor-saver.lock");
    InstanceLocks locks;
    // True from acquire means the caller may go on, not that a lock is held; holds tells the two
    // apart.
    EXPECT_TRUE(locks.acquire(LockKind::Saver));  // goes on, unguarded
    EXPECT_FALSE(locks.holds(LockKind::Saver));
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
