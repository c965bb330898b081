#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace app {

// The developer's trace: one line per milestone, exactly as given, each ended by CR LF and
// flushed at once, so the file is complete up to the last line even when the process dies.
// Nothing is created or written unless `enabled`. The display's watchdog may close it from a
// thread of its own while the main thread writes.
class LogFile {
  public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates or truncates `fileName` in the current folder and writes "Log started". A file
    // that cannot be made gives one warning box; later writes are then ignored.
    void open(const std::string& fileName);
    void write(std::string_view text);
    // An empty line, "Log finished", and the file is closed; later writes are ignored.
    void close();

    bool enabled = true;
    bool isOpen = false;

  private:
    void writeLine(std::string_view text);
    std::mutex mutex_;
    std::ofstream stream_;
};

}  // namespace app
