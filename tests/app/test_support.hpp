#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace app_test {

// The runtime folder (the instance locks) of the test process: private (0700) as a session's is,
// and one for the whole process, since a process chooses its lock folder once.
class RuntimeFolder {
  public:
    RuntimeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-run-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~RuntimeFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    static const std::filesystem::path& path() {
        static const RuntimeFolder folder;
        return folder.path_;
    }

  private:
    std::filesystem::path path_;
};

// A private folder for one test: its working folder, with config/ as the settings folder;
// removed afterwards. The runtime folder is the process's.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        ::setenv("XDG_RUNTIME_DIR", RuntimeFolder::path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline std::string readWholeFile(const std::string& path) {
    // Binary, so CR LF stays visible to the tests. A missing file reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace app_test
