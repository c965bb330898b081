#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class ReadResult {
    Missing,
    NotOurs,  // there, but not a regular file we can read, or far too big to be ours
    Read,
};

// Reads a regular file of at most 1 MiB. Never blocks: a FIFO or a device at the path is not read.
ReadResult readRegistryFile(const std::string& path, std::string& text);

// Makes the folder the file lives in; false with the reason when it cannot be made.
bool makeFolderOf(const std::string& path, std::string& error);

// Replaces the file (a symlink's target) with `text`: a new file beside it with the old one's
// mode, synced and renamed over it. `keepAside` keeps the old file as PATH.bad first. Temporary
// files of earlier, interrupted writes that are over a minute old go. False with the reason.
bool replaceRegistryFile(const std::string& path, std::string_view text, bool keepAside, std::string& error);

}  // namespace platform
