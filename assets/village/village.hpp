#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The village set: the environment mesh with its pictures and baked light maps, the moon and the
// sky pictures, as the files of the scene archive.
namespace assets::village {

struct VillageFile {
    std::string path;  // relative, '/' between folders: "Meshes/env.EMD"
    std::vector<std::uint8_t> bytes;
};

struct ObjectFigures {
    std::string name;
    std::size_t triangles = 0;
    std::size_t drawVertices = 0;
};

struct VillageFigures {
    std::vector<ObjectFigures> objects;
    int charts = 0;
    std::vector<int> lightMapSizes;
    double layoutSeconds = 0, bakeSeconds = 0, encodeSeconds = 0;
};

struct VillageBuild {
    std::vector<VillageFile> files;
    VillageFigures figures;
};

// `threads` share the light baking; the files are the same bytes for any count.
VillageBuild buildVillage(int threads);

}  // namespace assets::village
