#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets::models {

// One file a creature ships with, at its path inside the scene archive.
struct ModelFile {
    std::string path;  // relative, "/" between folders: "Meshes/Crow.emd"
    std::vector<std::uint8_t> bytes;
};

// Writes files under `folder`, creating the subfolders. Throws std::runtime_error on failure.
void writeModelFiles(const std::vector<ModelFile>& files, const std::filesystem::path& folder);

}  // namespace assets::models
