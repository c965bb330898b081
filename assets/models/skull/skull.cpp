#include "assets/models/skull/skull.hpp"

#include <cmath>

#include "assets/models/skull/skull_parts.hpp"

namespace assets::models {

Skeleton skullSkeleton() {
    Skeleton s;
    s.add("cranium", "", {0, 0, 0}, {0, 14, 0}, 14.0f);
    s.add("jaw", "cranium", {0, -5.5f, 1.0f}, {0, -16, -10}, 4.0f);
    return s;
}

namespace {

// The jaw's opening (degrees, negative opens) as a sum of chatters; every term runs a whole
// number of cycles over the clip, so the first and last keys agree.
BonePose jawAt(float t, float duration, const std::vector<std::array<float, 3>>& terms) {
    float open = 0;
    for (const auto& [cycles, depth, phase] : terms) {
        const float a = 2.0f * kPi * (cycles * t / duration + phase);
        open += depth * 0.5f * (1.0f - std::cos(a));
    }
    return {euler(-open, 0, 0), {}};
}

}  // namespace

std::vector<ClipFile> skullClips(const Skeleton& rig) {
    struct Chatter {
        const char* file;
        std::uint32_t duration, interval;
        std::vector<std::array<float, 3>> terms;  // cycles, depth in degrees, phase
    };
    const Chatter chatters[] = {
        // Quick steady chattering with a wider snap every so often.
        {"Meshes/skull1.ESA", 3333, 66, {{10, 9, 0}, {2, 8, 0.1f}}},
        // A slow gaping cackle under a fast shiver.
        {"Meshes/skull2.ESA", 2533, 50, {{3, 18, 0.25f}, {19, 3, 0}}},
        // Uneven bursts: two chatters beating against each other.
        {"Meshes/skull3.ESA", 4133, 66, {{13, 7, 0}, {11, 7, 0.5f}, {1, 6, 0}}},
    };
    std::vector<ClipFile> clips;
    for (const Chatter& c : chatters) {
        Motion m(rig, c.duration, c.interval);
        const float d = static_cast<float>(c.duration);
        const auto terms = c.terms;
        m.layer("jaw", [d, terms](float t) { return jawAt(t, d, terms); });
        clips.push_back({c.file, m});
    }
    return clips;
}

std::vector<ModelFile> skullFiles() {
    const Skeleton rig = skullSkeleton();
    return riggedCreatureFiles({"Meshes/skull.EMD", "Skull", "Skull_01.tga", kSkullHeight, rig,
                                skullMesh(rig), hollowFace, skullClips, skullTexture()});
}

}  // namespace assets::models
