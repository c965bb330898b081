// Renders every creature as the scene shows it, for people to judge: at three distances from its
// range in the shots and eight headings, against the night sky and over the lit ground, into
// <build>/cast-sheets/<creature>/ (scripts/cast-sheets.sh lays each out as one contact sheet).
#include <cstdio>
#include <string>
#include <vector>

#include "cast_fixture.hpp"

namespace {

struct Range {
    const char* mesh;
    const char* folder;
    std::vector<float> distances;
    // A clip and the moment of it (a share of its length) to hold in every picture; else the
    // member's first clip, a different moment in each heading.
    const char* clip = nullptr;
    float at = 0;
};

// Where the shots see them (the witch also at 1500, which only the far pass draws).
// clang-format off
const Range kRanges[] = {
    {"Meshes/witch.EMD", "witch", {1200, 1500, 2500, 4000}},
    {"Meshes/ghost1.EMD", "ghost1", {450, 650, 850}},
    {"Meshes/ghost2.EMD", "ghost2", {450, 650, 850}},
    {"Meshes/skull.EMD", "skull", {150, 375, 600}},
    {"Meshes/bat.EMD", "bat", {150, 350, 550}},
    {"Meshes/Pumkin.emd", "pumpkin", {600, 800, 1000}},
    {"Meshes/Crow.emd", "crow", {150, 225, 300}},
    {"Meshes/Crow.emd", "crow-stretch", {150, 225, 300}, "Meshes/Crow4.esa", 0.36f},
    {"Meshes/Skel1.emd", "skel1", {150, 300, 500}},
    {"Meshes/Skel2.emd", "skel2", {150, 300, 500}},
    {"Meshes/Skel3.emd", "skel3", {150, 300, 500}},
    {"Meshes/Skel4.emd", "skel4", {150, 300, 500}},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    cast_test::CastFrame frame;
    std::string error;
    if (!frame.open(error)) {
        std::fprintf(stderr, "cast_sheets: no headless OpenGL 3.3: %s\n", error.c_str());
        return 1;
    }
    for (const Range& r : kRanges) {
        if (!only.empty() && only != r.folder) {
            continue;
        }
        for (const cast_test::CastMember& member : cast_test::castMembers()) {
            if (std::string(member.mesh) != r.mesh) {
                continue;
            }
            model::Model m;
            const char* clip = r.clip != nullptr ? r.clip : member.clips.empty() ? nullptr : member.clips[0];
            if (!frame.load(member, clip, m)) {
                std::fprintf(stderr, "cast_sheets: %s does not load\n", member.mesh);
                return 1;
            }
            const float duration = clip != nullptr ? m.animationDuration() : 0.0f;
            for (int ground = 0; ground < 2; ++ground) {
                for (std::size_t di = 0; di < r.distances.size(); ++di) {
                    for (int h = 0; h < 8; ++h) {
                        char name[64];
                        std::snprintf(name, sizeof name, "%s_%05d_%03d", ground != 0 ? "ground" : "sky",
                                      static_cast<int>(r.distances[di]), h * 45);
                        const float at = r.clip != nullptr ? r.at : static_cast<float>(h) / 8.0f;
                        frame.drawInScene(m, member, duration * at, r.distances[di],
                                          static_cast<float>(h) * 45.0f, ground != 0,
                                          std::string("cast-sheets/") + r.folder, name);
                    }
                }
            }
            std::printf("%s\n", r.folder);
        }
    }
    return 0;
}
