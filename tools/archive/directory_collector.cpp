/*
 * Turns a folder on disk into the sorted entries that the packer takes. listDirectory records
 * names, paths and sizes without opening files, and readSource later loads one file under a size
 * limit. A caller can therefore check the list first and hold one file at a time, while
 * collectDirectory does both steps and keeps all contents in memory. Errors are thrown as
 * exceptions whose text names the path.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "rar_packer.hpp"

namespace packer {

namespace fs = std::filesystem;

namespace {

void walk(const fs::path& dir, const std::string& prefix, std::vector<SourceEntry>& entries,
          std::vector<fs::path>* skipped) {
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) {
        throw std::runtime_error("cannot list " + dir.string() + ": " + error.message());
    }
    // A failed increment sets `error` and makes the iterator the end iterator, so the loop stops
    // as if finished. The check after the loop tells the two cases apart.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        // Never follow links: what is packed is exactly what lies inside the folder.
        const fs::file_status status = it->symlink_status(error);
        if (error) {
            throw std::runtime_error("cannot inspect " + path.string() + ": " + error.message());
        }
        const std::string leaf = path.filename().string();
        // On Linux a backslash is legal in a file name, but stored it would read as a folder
        // boundary: a file named a\b would look like b inside a.
        if (leaf.find('\\') != std::string::npos) {
            throw std::runtime_error("name holds the archive's folder separator '\\': " + path.string());
        }
        const std::string name = prefix.empty() ? leaf : prefix + "\\" + leaf;
        if (fs::is_directory(status)) {
            entries.push_back({name, true, path, 0});
            walk(path, name, entries, skipped);
        } else if (fs::is_regular_file(status)) {
            const std::uintmax_t size = it->file_size(error);
            if (error) {
                throw std::runtime_error("cannot inspect " + path.string() + ": " + error.message());
            }
            entries.push_back({name, false, path, size});
        } else if (skipped != nullptr) {
            skipped->push_back(path);
        }
    }
    if (error) {
        throw std::runtime_error("cannot list " + dir.string() + ": " + error.message());
    }
}

}  // namespace

std::vector<SourceEntry> listDirectory(const fs::path& dir, std::vector<fs::path>* skipped) {
    std::error_code error;
    // status follows links, so the top folder itself may be given through a link, unlike anything
    // found inside it.
    if (!fs::is_directory(fs::status(dir, error))) {
        throw std::runtime_error("not a folder: " + dir.string());
    }
    std::vector<SourceEntry> entries;
    walk(dir, "", entries, skipped);
    // Directory order varies between systems, so sorting makes the result repeatable. A folder
    // still precedes its contents, because a name sorts before any longer name that begins with
    // it.
    std::sort(entries.begin(), entries.end(),
              [](const SourceEntry& a, const SourceEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::uint8_t> readSource(const SourceEntry& entry, std::uintmax_t limit) {
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + entry.path.string());
    }
    // Read in pieces, never past the limit: a file may have grown since it was listed.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::min(entry.size, limit)));
    std::array<char, 1 << 16> piece{};
    while (in) {
        in.read(piece.data(), piece.size());
        // The last, short read puts the stream in a failed state but still delivers bytes, so they
        // are counted and kept: 100000 bytes arrive as 65536 and then 34464.
        const auto got = static_cast<std::size_t>(in.gcount());
        // Tested before the piece is added; a file of exactly `limit` bytes passes, and a longer
        // one is refused rather than cut.
        if (bytes.size() + got > limit) {
            throw std::length_error(entry.path.string() + " holds more than " + std::to_string(limit) +
                                    " bytes");
        }
        bytes.insert(bytes.end(), piece.data(), piece.data() + got);
    }
    if (in.bad()) {
        throw std::runtime_error("cannot read " + entry.path.string());
    }
    return bytes;
}

std::vector<PackEntry> collectDirectory(const fs::path& dir, std::vector<fs::path>* skipped) {
    std::vector<PackEntry> entries;
    for (const SourceEntry& source : listDirectory(dir, skipped)) {
        entries.push_back({source.name, source.folder,
                           source.folder ? std::vector<std::uint8_t>{}
                                         : readSource(source, std::numeric_limits<std::uintmax_t>::max())});
    }
    return entries;
}

std::vector<PackEntry> collectDirectory(const fs::path& dir) {
    return collectDirectory(dir, nullptr);
}

}  // namespace packer
