// gravemoor-models <folder>: writes the creatures' meshes, motions and textures under <folder>
// (Meshes/..., Texture/...), ready to be packed into the scene archive.
#include <cstdio>
#include <exception>

#include "assets/models/creatures.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gravemoor-models <folder>\n");
        return 2;
    }
    try {
        assets::models::writeModelFiles(assets::models::allCreatureFiles(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravemoor-models: %s\n", e.what());
        return 1;
    }
    return 0;
}
