#include "assets/models/bat/bat.hpp"

#include <cmath>

#include "assets/models/bat/bat_parts.hpp"

namespace assets::models {

Skeleton batSkeleton() {
    Skeleton s;
    s.add("body", "", {0, 0.2f, 0.5f}, {0, 0.2f, -1.5f}, 1.3f);
    s.add("head", "body", {0, 0.4f, -1.9f}, {0, 0.4f, -3.6f}, 1.0f);
    s.add("legs", "body", {0, 0, 2.6f}, {0, -0.4f, 4.6f}, 0.4f);
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        s.add("arm" + side, "body", {0.9f * sx, 0.5f, -1.0f}, {6.5f * sx, 2.6f, -1.0f}, 1.0f);
        s.add("hand" + side, "arm" + side, {6.5f * sx, 2.6f, -1.0f}, {13.5f * sx, 5.5f, -1.6f}, 1.0f);
    }
    return s;
}

ClipFile batWingBeat(const Skeleton& rig) {
    // One beat in a third of a second, keyed every 10 ms. The downstroke is quicker than the
    // recovery, the hands trail the arms, the body bobs against the wings; every term is periodic
    // in the clip, so the first and last keys agree (the rest pose is merely a moment of the beat).
    constexpr std::uint32_t kDuration = 333;
    Motion m(rig, kDuration, 10);
    const float d = static_cast<float>(kDuration);
    auto phase = [d](float t, float lag) {
        const float a = 2.0f * kPi * (t / d - lag);
        return std::cos(a) + 0.25f * std::cos(2.0f * a);  // sharper at the top of the stroke
    };
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        m.layer("arm" + side, [=](float t) {
            return BonePose{euler(0, 8.0f * sx * phase(t, 0.05f), sx * (-8.0f + 30.0f * phase(t, 0.0f))), {}};
        });
        m.layer("hand" + side, [=](float t) {
            return BonePose{euler(0, 0, sx * (-4.0f + 16.0f * phase(t, 0.12f))), {}};
        });
    }
    m.layer("body", [=](float t) {
        return BonePose{euler(4.0f * phase(t, 0.3f), 0, 0), {0, -0.35f * phase(t, 0.0f), 0}};
    });
    m.layer("head", [=](float t) { return BonePose{euler(-3.0f * phase(t, 0.35f), 0, 0), {}}; });
    m.layer("legs", [=](float t) { return BonePose{euler(10.0f * phase(t, 0.4f), 0, 0), {}}; });
    return {"Meshes/bat.ESA", m};
}

std::vector<ModelFile> batFiles() {
    const Skeleton rig = batSkeleton();
    return riggedCreatureFiles(
        {"Meshes/bat.EMD",
         "Bat",
         "Bat_01.tga",
         kBatHeight,
         rig,
         batMesh(rig),
         {},
         [](const Skeleton& placed) { return std::vector<ClipFile>{batWingBeat(placed)}; },
         batTexture()});
}

}  // namespace assets::models
