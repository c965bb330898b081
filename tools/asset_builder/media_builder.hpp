#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace asset_builder {

struct MediaBuildOptions {
    std::filesystem::path outDir;
    // Files shipped as they are: (source, name in outDir), e.g. the dialog text as CustomData_474.txt.
    std::vector<std::pair<std::filesystem::path, std::string>> copies;
    bool previews = true;  // PNGs of every picture under outDir/preview
    // The resource manifest: its hand-written texts are copied too, and the build fails unless the
    // resources written are exactly the ones it lists. Empty: no check.
    std::filesystem::path manifest;
};

struct MediaBuildResult {
    bool ok = false;
    std::string error;                 // what failed, when !ok
    std::vector<std::string> written;  // every file written, relative to outDir
};

// Paints every picture, stages the archive trees (stage452, stage453), packs MediaData_452.rar
// (stored) and MediaData_453.rar (compressed), and writes each linked resource as
// <Type>_<id>.<ext>. Resource files, staging and preview folders of an earlier run are removed
// first, so nothing stale is ever packed or shown. Same source, same bytes.
MediaBuildResult buildMedia(const MediaBuildOptions& options);

}  // namespace asset_builder
