/*
 * Runs the per-display lock files against the real file system and real processes. A fixture gives
 * each test a temporary folder, and a lock file's name comes from that folder, the kind of lock
 * and the DISPLAY variable. Rivals are forked children, which inherit DISPLAY as it stands at the
 * fork, or a second open of the lock file. A test that changes DISPLAY changes the paths asked for
 * afterwards, while a lock already taken stays where it is.
 */
#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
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
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string.
        // DISPLAY is set for every test, so one that stops early cannot pass its own value on.
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-lock-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        ::setenv("DISPLAY", ":7", 1);
    }
    ~InstanceLock() override { std::filesystem::remove_all(dir); }
    std::string path(LockKind kind) const { return platform::lockFilePath(dir, kind); }
    std::filesystem::path dir;
};

// True when a process of its own can take `kind` in `folder` while we hold what we hold.
bool anotherProcessTakes(const std::string& folder, LockKind kind) {
    const pid_t child = ::fork();
    // _exit ends the child without running destructors or gtest's shutdown; a plain return would
    // carry on with the parent's test, and the child's fixture would then delete the folder.
    if (child == 0) {
        InstanceLocks theirs(folder);
        ::_exit(theirs.acquire(kind) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(InstanceLock, EachDisplayHasLocksOfItsOwn) {
    EXPECT_EQ(path(LockKind::Saver), (dir / "gravemoor-saver-:7.lock").string());
    EXPECT_EQ(path(LockKind::Dialog), (dir / "gravemoor-dialog-:7.lock").string());
    InstanceLocks first(dir);
    ASSERT_TRUE(first.acquire(LockKind::Saver));
    ASSERT_TRUE(first.holds(LockKind::Saver));
    ::setenv("DISPLAY", "host/odd.net:1.0", 1);
    // The slash becomes an underscore and the screen number is dropped, while the dot in the host
    // stays: host/odd.net:1.0 gives host_odd.net:1.
    EXPECT_EQ(path(LockKind::Saver), (dir / "gravemoor-saver-host_odd.net:1.lock").string());
    EXPECT_TRUE(anotherProcessTakes(dir, LockKind::Saver));
    ::setenv("DISPLAY", ":7", 1);
    EXPECT_FALSE(anotherProcessTakes(dir, LockKind::Saver));
    // The screens of one display share its locks: a host's process per screen plays sound once.
    ::setenv("DISPLAY", ":7.1", 1);
    EXPECT_EQ(path(LockKind::Audio), (dir / "gravemoor-audio-:7.lock").string());
    EXPECT_FALSE(anotherProcessTakes(dir, LockKind::Saver));
    ::setenv("DISPLAY", ":7", 1);
}

TEST_F(InstanceLock, TheFolderIsTheUsersOwnAndClosedToOthers) {
    std::string said;
    const std::string fallback = (dir / "fallback").string();
    // The runtime folder, as it is.
    EXPECT_EQ(platform::chooseLockFolder(dir.c_str(), fallback, said), dir.string());
    EXPECT_EQ(said, "");
    // Named but not there yet: made, so that the next saver, after the sound stack made it, finds
    // its lock where ours is.
    const std::string later = (dir / "later").string();
    EXPECT_EQ(platform::chooseLockFolder(later.c_str(), fallback, said), later);
    struct stat st {};
    ASSERT_EQ(::lstat(later.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(fallback));
    // Open to others: passed over, with a word.
    const std::string open = (dir / "open").string();
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask, so the open permissions need this second step.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    EXPECT_EQ(platform::chooseLockFolder(open.c_str(), fallback, said), fallback);
    EXPECT_NE(said.find("open to other users"), std::string::npos) << said;
    ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // No runtime folder: the fallback; a fallback that is a link or open to others is no folder.
    EXPECT_EQ(platform::chooseLockFolder(nullptr, fallback, said), fallback);
    const std::string planted = (dir / "planted").string();
    // The link leads to a folder that was accepted above, so it is the link itself that gets
    // refused.
    std::filesystem::create_symlink(dir, planted);
    EXPECT_EQ(platform::chooseLockFolder(nullptr, planted, said), "");
    EXPECT_NE(said.find("not a folder"), std::string::npos) << said;
    EXPECT_EQ(platform::chooseLockFolder(nullptr, open, said), "");
}

TEST_F(InstanceLock, WithoutAFolderTheSaverRunsUnlocked) {
    InstanceLocks none("");
    // With no folder, success from acquire means leave to run, not a lock: holds stays false.
    EXPECT_TRUE(none.acquire(LockKind::Saver));
    EXPECT_FALSE(none.holds(LockKind::Saver));
    EXPECT_FALSE(none.heldElsewhere(LockKind::Saver));
}

TEST_F(InstanceLock, ALockHeldByAnotherProcessIsSeenAndRefused) {
    // The child reports on `ready` that it has the lock, then blocks reading `done`, so the checks
    // in between meet a lock that is still held.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLocks mine(dir);
        const char ok = mine.acquire(LockKind::Saver) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    InstanceLocks second(dir);
    EXPECT_TRUE(second.heldElsewhere(LockKind::Saver));
    EXPECT_FALSE(second.heldElsewhere(LockKind::Dialog));
    EXPECT_FALSE(second.acquire(LockKind::Saver));
    EXPECT_FALSE(second.holds(LockKind::Saver));
    EXPECT_TRUE(second.acquire(LockKind::Dialog));

    // The lock goes with its process, however that ends.
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asked after waitpid, when the child's descriptors are closed.
    EXPECT_FALSE(second.heldElsewhere(LockKind::Saver));
    EXPECT_TRUE(second.acquire(LockKind::Saver));
    second.release(LockKind::Saver);
    EXPECT_FALSE(second.heldElsewhere(LockKind::Saver));
}

TEST_F(InstanceLock, AProcessThatOnlyLooksDoesNotKeepTheLockFromItsOwner) {
    // A look in progress: another open of the lock file holding the shared lock for a moment.
    const int looker = ::open(path(LockKind::Saver).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(looker, 0);
    // A flock lock belongs to the open file, not to the process, so this descriptor conflicts with
    // an exclusive flock from the same process too. Closing it in the thread ends the lock.
    ASSERT_EQ(::flock(looker, LOCK_SH | LOCK_NB), 0);
    std::thread done([looker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        ::close(looker);
    });
    InstanceLocks owner(dir);
    // EXPECT, not ASSERT: returning before the join would destroy a joinable thread and terminate
    // the program.
    EXPECT_TRUE(owner.acquire(LockKind::Saver));
    EXPECT_TRUE(owner.holds(LockKind::Saver));
    done.join();
}

TEST_F(InstanceLock, WhatIsNotAPlainFileAtTheLockIsReplacedAndTheLockHolds) {
    // Not created here, so the link dangles; an open with O_CREAT that followed it would make this
    // file.
    const std::filesystem::path target = dir / "victim";
    for (const char* what : {"link", "pipe", "folder"}) {
        const std::string at = path(LockKind::Saver);
        if (std::string(what) == "link") {
            std::filesystem::create_symlink(target, at);
        } else if (std::string(what) == "pipe") {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(at);
        }
        InstanceLocks locks(dir);
        EXPECT_TRUE(locks.acquire(LockKind::Saver)) << what;
        EXPECT_TRUE(locks.holds(LockKind::Saver)) << what;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at))) << what;
        EXPECT_FALSE(anotherProcessTakes(dir, LockKind::Saver)) << what;
        EXPECT_FALSE(std::filesystem::exists(target)) << what;
        locks.release(LockKind::Saver);
        // Frees the name, which the next round needs for its own pipe or folder.
        std::filesystem::remove(at);
    }
}

}  // namespace
