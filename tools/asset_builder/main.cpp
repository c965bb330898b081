// gravemoor-assets: generates every picture the saver ships and packs the media archives.
//
//   gravemoor-assets --out DIR [--manifest FILE] [--copy SOURCE NAME]... [--no-previews]

#include <cstdio>
#include <cstring>
#include <string>

#include "media_builder.hpp"

namespace {

constexpr const char* kUsage =
    "usage: gravemoor-assets --out DIR [--manifest FILE] [--copy SOURCE NAME]... [--no-previews]\n";

int usage(const char* arg = nullptr) {
    if (arg != nullptr) {
        std::fprintf(stderr, "gravemoor-assets: unknown switch or missing value: %s\n", arg);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    asset_builder::MediaBuildOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--copy") == 0 && i + 2 < argc) {
            const std::string source = argv[++i];
            const std::string name = argv[++i];
            if (name.empty() || name.find('/') != std::string::npos) {
                std::fprintf(stderr, "gravemoor-assets: --copy needs a plain file name, not '%s'\n",
                             name.c_str());
                return 2;
            }
            options.copies.emplace_back(source, name);
        } else if (std::strcmp(argv[i], "--manifest") == 0 && i + 1 < argc) {
            options.manifest = argv[++i];
        } else if (std::strcmp(argv[i], "--no-previews") == 0) {
            options.previews = false;
        } else {
            return usage(argv[i]);
        }
    }
    if (options.outDir.empty()) {
        return usage();
    }
    const asset_builder::MediaBuildResult result = asset_builder::buildMedia(options);
    if (!result.ok) {
        std::fprintf(stderr, "gravemoor-assets: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
