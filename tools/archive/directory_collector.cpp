/*
 * Turns a folder on disk into the sorted list of entries that the packer takes. collectDirectory
 * checks the starting folder, walk descends through it and reads each regular file whole into
 * memory, and the sort at the end makes the order independent of the file system.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "rar_packer.hpp"

namespace packer {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

// `prefix` is the stored name of `dir`, empty at the top: with prefix Meshes, a file env.EMD is
// stored as Meshes\env.EMD.
void walk(const fs::path& dir, const std::string& prefix, std::vector<PackEntry>& entries,
          std::vector<fs::path>* skipped) {
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) {
        throw std::runtime_error("cannot list " + dir.string() + ": " + error.message());
    }
    // A failed increment makes the iterator equal to the end, so the loop stops as if finished;
    // the check after it tells the two apart.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        // Never follow links: what is packed is exactly what lies inside the folder.
        const fs::file_status status = it->symlink_status(error);
        if (error) {
            throw std::runtime_error("cannot inspect " + path.string() + ": " + error.message());
        }
        const std::string leaf = path.filename().string();
        // Such a name is legal on some file systems, but a file called a\b could not be told from
        // b inside folder a.
        if (leaf.find('\\') != std::string::npos) {
            throw std::runtime_error("name holds the archive's folder separator '\\': " + path.string());
        }
        const std::string name = prefix.empty() ? leaf : prefix + "\\" + leaf;
        if (fs::is_directory(status)) {
            // Folders get an entry of their own, so empty ones are kept as well.
            entries.push_back({name, true, {}});
            walk(path, name, entries, skipped);
        } else if (fs::is_regular_file(status)) {
            entries.push_back({name, false, readWholeFile(path)});
        } else if (skipped != nullptr) {
            skipped->push_back(path);
        }
    }
    if (error) {
        throw std::runtime_error("cannot list " + dir.string() + ": " + error.message());
    }
}

}  // namespace

std::vector<PackEntry> collectDirectory(const fs::path& dir, std::vector<fs::path>* skipped) {
    std::error_code error;
    // Unlike the entries inside, the starting folder may itself be a link, since status follows
    // it. A missing path also counts as not a folder.
    if (!fs::is_directory(fs::status(dir, error))) {
        throw std::runtime_error("not a folder: " + dir.string());
    }
    std::vector<PackEntry> entries;
    walk(dir, "", entries, skipped);
    // A folder still comes before its contents, as its name is the beginning of theirs. Siblings
    // may fall between: a, a-b, a\c.
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<PackEntry> collectDirectory(const fs::path& dir) {
    return collectDirectory(dir, nullptr);
}

}  // namespace packer
