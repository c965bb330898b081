/*
 * Gives a test its own folder on disk and plain helpers to read and write files whole. The working
 * folder and the environment belong to the process, so only one ScratchFolder should live at a
 * time.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace app_test {

// A private folder for one test: its working folder, with run/ as the runtime folder (the
// instance locks) and config/ as the settings folder; removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "gravemoor-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        std::filesystem::create_directory(path_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (path_ / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Leaves the folder before removing it. The error codes keep a failure from throwing out
        // of the destructor.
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
