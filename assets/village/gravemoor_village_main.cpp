// gravemoor-village <folder> [--threads N]: writes the village set (Meshes/env.EMD, its pictures
// and light maps, Meshes/moon.EMD, the sky pictures) under <folder> and prints its figures.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "assets/village/village.hpp"

namespace {

constexpr const char* kUsage = "usage: gravemoor-village <folder> [--threads N]\n";

// Both strings are printed back to back, so a `why` that is followed by an argument ends in its
// own space. The result 2 tells a mistyped command line from a failed run, which ends with 1.
int usageError(const char* why, const char* what) {
    std::fprintf(stderr, "gravemoor-village: %s%s\n%s", why, what, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = nullptr;
    // The standard lets this be 0 when the count is unknown; the `std::max` at the `buildVillage`
    // call turns that into 1.
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--threads") {
            char* end = nullptr;
            // Without a following value `end` stays null, so the test below checks `i + 1 >= argc`
            // before it reads `*end`. For "8x" `end` stops at the x and the value is refused; an
            // overflowing number comes back as the largest or smallest long and fails the range
            // check.
            const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || end == argv[i + 1] || *end != '\0' || n < 1 || n > 1024) {
                return usageError("--threads takes a count from 1 to 1024", "");
            }
            threads = static_cast<int>(n);
            // Steps over the value, which would otherwise be taken for the folder on the next
            // turn.
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError("unknown switch ", arg.c_str());
        } else if (folder != nullptr) {
            return usageError("one folder only, not also ", arg.c_str());
        } else {
            folder = argv[i];
        }
    }
    if (folder == nullptr) {
        return usageError("no folder given", "");
    }
    try {
        // The build finishes before the loop writes its first file, so an exception from it goes
        // straight to the handler below and ends with 1.
        const assets::village::VillageBuild build = assets::village::buildVillage(std::max(1, threads));
        for (const assets::village::VillageFile& f : build.files) {
            const std::filesystem::path target = std::filesystem::path(folder) / f.path;
            // Folders that already exist are no error here; a real failure throws and is reported
            // by the handler below.
            std::filesystem::create_directories(target.parent_path());
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(f.bytes.data()),
                      static_cast<std::streamsize>(f.bytes.size()));
            // A failed open ends up here too, because writing to a failed stream leaves it failed.
            // Files written earlier in the loop stay on disk.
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
