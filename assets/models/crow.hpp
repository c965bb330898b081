#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets::models {

struct ModelFile {
    std::string path;  // relative, "/" between folders: "Meshes/Crow.emd"
    std::vector<std::uint8_t> bytes;
};

// Everything the crow ships with: Meshes/Crow.emd, Meshes/Crow1.esa ... Crow5.esa and
// Texture/Crow1_01.tga. The same bytes on every run.
std::vector<ModelFile> crowFiles();

// Writes files under `folder`, creating the subfolders. Throws std::runtime_error on failure.
void writeModelFiles(const std::vector<ModelFile>& files, const std::filesystem::path& folder);

}  // namespace assets::models
