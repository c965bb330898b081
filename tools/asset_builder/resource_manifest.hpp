#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace asset_builder {

// One line of assets/resources.manifest: a resource the saver links.
struct ManifestEntry {
    std::string type;
    std::uint32_t id = 0;
    std::string extension;
    std::vector<std::string> sets;  // the groups of it tests link; empty for none
    std::string source;             // a text written by hand, relative to assets/; empty otherwise

    // <type>_<id>.<extension>, the name of its file in the media folder.
    std::string fileName() const;
    bool inSet(std::string_view set) const;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
    std::string error;  // the first line that could not be read, when not empty
};

// Reads the manifest text; '#' starts a comment, blank lines are skipped. A line without type,
// decimal id, extension and sets, or one listing a resource twice, is an error.
Manifest parseManifest(std::string_view text);
Manifest readManifest(const std::filesystem::path& path);

}  // namespace asset_builder
