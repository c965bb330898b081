#include "platform/registry_file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/registry_file.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Far beyond any settings file; a bigger one is not ours.
constexpr off_t kMaxFileSize = 1 << 20;
// A new file is written as PATH.tmp-XXXXXX (mkostemp's six characters), a name nobody else uses.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);

RegistryReplaceHook replaceHook = nullptr;

std::string systemError(int code) {
    return std::strerror(code);
}

bool readAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
            return false;
        }
    }
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a write replaces: a symlink's target (the user may keep the file elsewhere).
fs::path writeTarget(const std::string& path) {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::path(path), ec);
    return ec ? fs::path(path) : target;
}

// The mode a new file gets: the old file's, else what the umask leaves of rw-rw-rw-.
mode_t modeFor(const struct stat* old) {
    if (old != nullptr) {
        return old->st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Temporary files of writes that were killed before their rename.
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix) ||
            !entry.is_regular_file(ec)) {
            continue;
        }
        const auto written = entry.last_write_time(ec);
        if (!ec && now - written > kStaleTemporaryAge) {
            fs::remove(entry.path(), ec);
        }
    }
}

void syncFolder(const fs::path& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// The old file stays as PATH.bad: a hard link, so the old name is never without a file.
void keepAsideOld(const fs::path& target) {
    const std::string bad = target.string() + ".bad";
    ::unlink(bad.c_str());
    if (::link(target.c_str(), bad.c_str()) != 0) {
        std::error_code ec;
        fs::copy_file(target, bad, fs::copy_options::overwrite_existing, ec);
    }
}

bool writeTemporary(const fs::path& target, std::string_view text, mode_t mode, std::string& temporary,
                    std::string& error) {
    temporary = target.string() + std::string(kTemporaryInfix) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = systemError(errno);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        error = systemError(code);
        ::unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace

ReadResult readRegistryFile(const std::string& path, std::string& text) {
    int fd;
    do {
        // Non-blocking: a FIFO put at the path must not hang the saver until someone writes to it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::NotOurs;
    }
    text.clear();
    struct stat st {};
    const bool ok =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize && readAll(fd, text);
    ::close(fd);
    return ok ? ReadResult::Read : ReadResult::NotOurs;
}

bool makeFolderOf(const std::string& path, std::string& error) {
    const fs::path folder = writeTarget(path).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) {
        return true;
    }
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder)) {
        return true;
    }
    error = ec ? ec.message() : systemError(ENOTDIR);
    return false;
}

bool replaceRegistryFile(const std::string& path, std::string_view text, bool keepAside, std::string& error) {
    if (!makeFolderOf(path, error)) {
        return false;
    }
    const fs::path target = writeTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // A folder, a FIFO or a device there is not ours to replace.
        error = S_ISDIR(old.st_mode) ? systemError(EISDIR) : "Not a regular file";
        return false;
    }
    removeStaleTemporaries(target);
    std::string temporary;
    if (!writeTemporary(target, text, modeFor(exists ? &old : nullptr), temporary, error)) {
        return false;
    }
    if (replaceHook != nullptr) {
        replaceHook(temporary.c_str());
    }
    if (exists && keepAside) {
        keepAsideOld(target);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = systemError(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

void setRegistryReplaceHook(RegistryReplaceHook hook) {
    replaceHook = hook;
}

}  // namespace platform
