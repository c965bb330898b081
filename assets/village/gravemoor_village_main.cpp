// gravemoor-village <folder> [--threads N]: writes the village set (Meshes/env.EMD, its pictures
// and light maps, Meshes/moon.EMD, the sky pictures) under <folder> and prints its figures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/village/village.hpp"

// Returns 2 for wrong arguments, 1 for a failure and 0 on success. The whole set is built in
// memory before the first file is written, so a failed build leaves the folder untouched, while a
// failed write leaves the earlier files in place.
int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--threads") == 0)) {
        std::fprintf(stderr, "usage: gravemoor-village <folder> [--threads N]\n");
        return 2;
    }
    // Both sources can give 0, atoi for text that is no number and hardware_concurrency when the
    // count is unknown; the max below turns that into one thread.
    const int threads =
        argc == 4 ? std::atoi(argv[3]) : static_cast<int>(std::thread::hardware_concurrency());
    try {
        const assets::village::VillageBuild build = assets::village::buildVillage(std::max(1, threads));
        for (const assets::village::VillageFile& f : build.files) {
            const std::filesystem::path target = std::filesystem::path(argv[1]) / f.path;
            // Opening a file does not create its folders, so they must exist first.
            std::filesystem::create_directories(target.parent_path());
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(f.bytes.data()),
                      static_cast<std::streamsize>(f.bytes.size()));
            // A failed open leaves the stream in a failed state and the write does nothing, so
            // this test catches that too.
            if (!out) {
                std::fprintf(stderr, "gravemoor-village: cannot write %s\n", target.c_str());
                return 1;
            }
            std::printf("%-40s %9zu bytes\n", f.path.c_str(), f.bytes.size());
        }
        const auto& fig = build.figures;
        std::size_t triangles = 0;
        for (const auto& o : fig.objects) {
            std::printf("object %-12s %7zu triangles %7zu drawing vertices\n", o.name.c_str(), o.triangles,
                        o.drawVertices);
            triangles += o.triangles;
        }
        std::printf("%zu triangles, %d charts on %zu light maps\n", triangles, fig.charts,
                    fig.lightMapSizes.size());
        std::printf("layout %.2f s, bake %.2f s, pictures %.2f s\n", fig.layoutSeconds, fig.bakeSeconds,
                    fig.encodeSeconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravemoor-village: %s\n", e.what());
        return 1;
    }
    return 0;
}
