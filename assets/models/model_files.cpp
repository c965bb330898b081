/*
 * Writes each file's bytes to its path below the target folder, stopping at the first failure and
 * leaving files already written in place.
 */
#include "assets/models/model_files.hpp"

#include <fstream>
#include <stdexcept>

namespace assets::models {

void writeModelFiles(const std::vector<ModelFile>& files, const std::filesystem::path& folder) {
    for (const ModelFile& f : files) {
        const std::filesystem::path target = folder / f.path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        // Catches a failed open too, since the stream stays failed.
        if (!out) {
            throw std::runtime_error("cannot write " + target.string());
        }
    }
}

}  // namespace assets::models
