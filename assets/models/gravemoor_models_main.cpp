// gravemoor-models <folder>: writes the creatures' meshes, motions and textures under <folder>
// (Meshes/..., Texture/...), ready to be packed into the scene archive.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/models/creatures.hpp"

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: gravemoor-models <folder>\n";
    const std::string arg = argc > 1 ? argv[1] : "";
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || arg.empty() || arg[0] == '-') {
        if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "gravemoor-models: unknown switch %s\n", arg.c_str());
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        assets::models::writeModelFiles(assets::models::allCreatureFiles(), arg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravemoor-models: %s\n", e.what());
        return 1;
    }
    return 0;
}
