/*
 * Writes a line-based trace to a file, one mutex guarding the stream and the open flag across
 * threads. Text is accepted only between a successful open and close; outside that span it is
 * dropped silently.
 */
#include "app/log_file.hpp"

#include "platform/message_box.hpp"

namespace app {

void LogFile::open(const std::string& fileName) {
    if (!enabled) {
        return;
    }
    std::unique_lock lock(mutex_);
    isOpen = false;
    // Binary, so the line ends are CR LF exactly as written.
    stream_.open(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream_.is_open()) {
        // Released before the box, so another thread's write or close need not wait until the box
        // is dismissed.
        lock.unlock();
        platform::showMessageBox("Cant create log  file", "Warning", platform::MessageBoxIcon::None);
        return;
    }
    writeLine("Log started");
    isOpen = true;
}

void LogFile::write(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (enabled && isOpen) {
        writeLine(text);
    }
}

void LogFile::close() {
    std::lock_guard lock(mutex_);
    if (enabled && isOpen) {
        writeLine("");
        writeLine("Log finished");
        stream_.close();
        isOpen = false;
    }
}

// Takes no lock itself: callers hold mutex_, which is not recursive.
void LogFile::writeLine(std::string_view text) {
    // A text of several lines keeps the log's line end on each of them.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        // A CR before the LF is left out, so "a\r\nb" and "a\nb" both come out as "a" and "b",
        // each ended by one CR LF.
        const std::size_t cut = (end > 0 && text[end - 1] == '\r') ? end - 1 : end;
        stream_.write(text.data(), static_cast<std::streamsize>(cut));
        stream_.write("\r\n", 2);
        text.remove_prefix(end + 1);
    }
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_.write("\r\n", 2);
    stream_.flush();
}

}  // namespace app
