#include <cmath>

#include "assets/models/pumpkin/pumpkin_parts.hpp"

namespace assets::models {

namespace {

// 0 at both ends of the clip, 1 in the middle, easing in and out.
float envelope(float t, float d) {
    const float s = std::sin(kPi * t / d);
    return s * s;
}

// The envelope in three gusts, never quite still between them.
float gusts(float t, float d) {
    const float g = std::sin(3.0f * kPi * t / d);
    return envelope(t, d) * (0.35f + 0.65f * g * g);
}

float wave(float t, float d, float cycles, float phase = 0) {
    return std::sin(2.0f * kPi * cycles * t / d + phase);
}

Motion idle(const Skeleton& rig) {
    // A slow sway from the base up, each joint a little behind the one below it; played twice as
    // often as the others, so it is quiet. Every layer is at rest at both ends.
    constexpr std::uint32_t kD = 4333;
    const float d = kD;
    Motion m(rig, kD, 100);
    m.layer("spine", [d](float t) {
        return BonePose{euler(1.5f * wave(t, d, 1), 0, 2.5f * wave(t, d, 1)), {}};
    });
    m.layer("chest", [d](float t) {
        return BonePose{euler(0, 3.0f * wave(t, d, 1, 0), -1.5f * wave(t, d, 1)), {}};
    });
    m.layer("head", [d](float t) {
        return BonePose{euler(2.0f * wave(t, d, 2), 5.0f * wave(t, d, 1), 2.0f * wave(t, d, 1)), {}};
    });
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        m.layer("upperarm" + side, [=](float t) {
            return BonePose{euler(4.0f * wave(t, d, 1), 0, sx * 3.0f * wave(t, d, 2)), {}};
        });
        m.layer("forearm" + side, [=](float t) { return BonePose{euler(5.0f * wave(t, d, 1), 0, 0), {}}; });
    }
    return m;
}

Motion laugh(const Skeleton& rig) {
    // A long fit of laughter in three gusts: head thrown back, the carved mouth gaping and
    // snapping, shoulders heaving with it.
    constexpr std::uint32_t kD = 13333;
    const float d = kD;
    Motion m(rig, kD, 100);
    m.layer("jaw", [d](float t) {
        return BonePose{euler(-9.0f * gusts(t, d) * (0.6f + 0.4f * wave(t, d, 27)), 0, 0), {}};
    });
    m.layer("head", [d](float t) {
        return BonePose{
            euler(-10.0f * gusts(t, d) + 2.0f * gusts(t, d) * wave(t, d, 27), 0, 3.0f * wave(t, d, 1)), {}};
    });
    m.layer("chest", [d](float t) {
        return BonePose{euler(-6.0f * gusts(t, d), 0, 0), {0, 2.0f * gusts(t, d) * wave(t, d, 27, 0.5f), 0}};
    });
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        m.layer("shoulder" + side, [=](float t) {
            return BonePose{euler(0, 0, sx * 7.0f * gusts(t, d) * (0.5f + 0.5f * wave(t, d, 27, 0.5f))), {}};
        });
        // Hands to the belly.
        m.layer("upperarm" + side, [=](float t) {
            return BonePose{euler(25.0f * gusts(t, d), 0, -sx * 10.0f * gusts(t, d)), {}};
        });
        m.layer("forearm" + side, [=](float t) {
            return BonePose{euler(0, sx * 35.0f * gusts(t, d), 0), {}};
        });
    }
    return m;
}

Motion lookRound(const Skeleton& rig) {
    // Looks to its left, holds, swings across to its right, holds, and back; the chest follows a
    // little and the head leans into each turn.
    Motion m(rig, 6333, 100);
    m.turn("head", 1300, -4, 40, 4)
        .hold("head", 1300, 2300)
        .turn("head", 3700, -2, -45, -4)
        .hold("head", 3700, 4700);
    m.turn("chest", 1300, 0, 12, 0)
        .hold("chest", 1300, 2300)
        .turn("chest", 3700, 0, -14, 0)
        .hold("chest", 3700, 4700);
    m.turn("jaw", 2300, -4, 0, 0).hold("jaw", 2300, 3000);
    m.turn("upperarm_l", 1300, 0, 0, 8).turn("upperarm_r", 3700, 0, 0, -8);
    return m;
}

Motion wave(const Skeleton& rig) {
    // The right arm rises and waves from the elbow; the left reaches forward as if to beckon.
    constexpr std::uint32_t kD = 5333;
    Motion m(rig, kD, 100);
    m.turn("upperarm_r", 1100, 0, 0, -95).hold("upperarm_r", 1100, 4000);
    m.turn("forearm_r", 1100, 0, 0, -20);
    for (int i = 0; i < 5; ++i) {
        m.turn("forearm_r", 1500.0f + 500.0f * static_cast<float>(i), 0, 0, i % 2 == 0 ? 25.0f : -25.0f);
    }
    m.turn("forearm_r", 4000, 0, 0, -10);
    m.turn("upperarm_l", 1600, 50, 0, -15).hold("upperarm_l", 1600, 3600);
    m.turn("hand_l", 2000, -30, 0, 0).turn("hand_l", 2600, 20, 0, 0).turn("hand_l", 3200, -30, 0, 0);
    m.turn("head", 1200, 5, -15, -6).hold("head", 1200, 4000);
    m.turn("jaw", 1500, -5, 0, 0).hold("jaw", 1500, 3500);
    return m;
}

}  // namespace

std::vector<ClipFile> pumpkinClips(const Skeleton& rig) {
    return {{"Meshes/Pumkin1.esa", idle(rig)},
            {"Meshes/Pumkin2.esa", laugh(rig)},
            {"Meshes/Pumkin3.esa", lookRound(rig)},
            {"Meshes/Pumkin4.esa", wave(rig)}};
}

}  // namespace assets::models
