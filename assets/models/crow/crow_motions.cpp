#include "assets/models/crow/crow_motions.hpp"

#include <cmath>
#include <string>

namespace assets::models {

namespace {

// Angles in degrees about the bone's head, in the parent's frame at rest (the model's axes): the
// crow faces -z, so a negative pitch nods the beak down, a negative yaw turns it to the crow's
// left (+x), a positive roll lifts its left side.

// The call itself: the head thrown forward and down, the beak wide, tail and wings flicked.
// `at` is the moment the beak opens widest; the whole movement takes about 1.2 s around it.
void caw(Motion& m, float at) {
    const float a = at - 880, b = at - 530, c = at - 180, e = at + 170, f = at + 320, g = at + 670;
    m.turn("spine", a, 4, 0, 0).turn("neck", a, 10, 0, 0).turn("head", a, 12, 0, 0).turn("tail", a, 4, 0, 0);
    m.turn("spine", b, -5, 0, 0).turn("neck", b, -4, 0, 0).turn("head", b, 0, 0, 0);
    m.turn("spine", c, -12, 0, 0)
        .turn("neck", c, -21, 0, 0)
        .turn("head", c, -12, 0, 0)
        .turn("jaw", c, -8, 0, 0);
    m.turn("spine", at, -15, 0, 0)
        .turn("neck", at, -25, 0, 0)
        .turn("head", at, -15, 0, 0)
        .turn("jaw", at, -30, 0, 0);
    m.key("throat", at, {euler(-6, 0, 0), {0, -0.25f, -0.45f}});
    m.turn("tail", c, -12, 0, 0).turn("tail", at, -18, 0, 0);
    m.turn("tail_fan_l", at, 0, 9, 0).turn("tail_fan_r", at, 0, -9, 0);
    m.turn("upperarm_l", at, -7, 11, 0).turn("upperarm_r", at, -7, -11, 0);
    m.turn("jaw", e, -20, 0, 0).turn("head", e, -13, 0, 0);
    m.turn("jaw", f, 0, 0, 0)
        .turn("head", f, -12, 0, 0)
        .turn("neck", f, -15, 0, 0)
        .turn("spine", f, -10, 0, 0);
    m.turn("tail", f, -7, 0, 0).turn("upperarm_l", f, -2, 3, 0).turn("upperarm_r", f, -2, -3, 0);
    m.turn("tail_fan_l", f, 0, 2, 0).turn("tail_fan_r", f, 0, -2, 0).key("throat", f, {});
    m.turn("spine", g, -2, 0, 0).turn("neck", g, 3, 0, 0).turn("head", g, 4, 0, 0).turn("tail", g, 0, 0, 0);
    m.turn("upperarm_l", g, 0, 0, 0).turn("upperarm_r", g, 0, 0, 0);
    m.turn("tail_fan_l", g, 0, 0, 0).turn("tail_fan_r", g, 0, 0, 0);
}

// Breathing and a settling of the feathers: whole cycles over the clip, so it loops.
void breathe(Motion& m, float cycles, float depth) {
    const float d = static_cast<float>(m.duration());
    m.layer("chest", [=](float t) {
        const float s = std::sin(2.0f * kPi * cycles * t / d);
        return BonePose{euler(1.3f * depth * s, 0, 0), {0, 0.12f * depth * s, 0}};
    });
    m.layer("spine", [=](float t) {
        // Trails the chest by a little, and like it is still at both ends of the clip.
        const float x = t / d;
        const float s = std::sin(2.0f * kPi * cycles * x) * std::sin(kPi * x);
        return BonePose{euler(-0.6f * depth * s, 0, 0), {}};
    });
}

// Lifts one foot and sets it down again between `from` and `to`.
void step(Motion& m, const char* side, float from, float to) {
    const std::string s(side);
    const float up = from + (to - from) * 0.4f;
    m.turn("thigh_" + s, from, 0, 0, 0).turn("shank_" + s, from, 0, 0, 0).turn("foot_" + s, from, 0, 0, 0);
    m.turn("thigh_" + s, up, 22, 0, 0).turn("shank_" + s, up, -34, 0, 0).turn("foot_" + s, up, 18, 0, 0);
    m.turn("thigh_" + s, to, 0, 0, 0).turn("shank_" + s, to, 0, 0, 0).turn("foot_" + s, to, 0, 0, 0);
}

Motion caw1(const Skeleton& rig) {
    Motion m(rig, 2333, 100);
    caw(m, kCrow1CallMs);
    breathe(m, 1, 0.6f);
    return m;
}

Motion idle(const Skeleton& rig) {
    Motion m(rig, 4150, 100);
    breathe(m, 2, 1.0f);
    m.turn("head", 700, 0, 0, 0)
        .turn("head", 1200, -4, -14, 5)
        .hold("head", 1200, 2000)
        .turn("head", 2600, 0, 0, 0);
    m.turn("neck", 1200, 0, -4, 0).hold("neck", 1200, 2000).turn("neck", 2600, 0, 0, 0);
    m.turn("tail", 3200, 0, 0, 0).turn("tail", 3350, -11, 0, 0).turn("tail", 3600, 0, 0, 0);
    return m;
}

Motion lookAndCaw(const Skeleton& rig) {
    Motion m(rig, 4833, 100);
    m.turn("head", 500, 2, -46, 8)
        .hold("head", 500, 950)
        .turn("head", 1450, 0, 42, -6)
        .hold("head", 1450, 1900);
    m.turn("neck", 500, 0, -12, 0)
        .hold("neck", 500, 950)
        .turn("neck", 1450, 0, 12, 0)
        .hold("neck", 1450, 1900);
    m.turn("head", 2120, 0, 0, 0).turn("neck", 2120, 0, 0, 0);
    caw(m, kCrow3CallMs);
    breathe(m, 2, 0.7f);
    return m;
}

Motion shuffleAndCaw(const Skeleton& rig) {
    Motion m(rig, 5233, 100);
    step(m, "l", 250, 850);
    m.turn("pelvis", 300, 0, 0, 0).turn("pelvis", 550, 0, 0, -3).turn("pelvis", 900, 0, 5, 0);
    step(m, "r", 950, 1550);
    m.turn("pelvis", 1250, 0, 5, 3).turn("pelvis", 1650, 0, 0, 0);
    // A ruffle of the wings before the call.
    m.turn("upperarm_l", 1750, 0, 0, 0).turn("upperarm_l", 1900, -4, 7, 0).turn("upperarm_l", 2050, 0, 0, 0);
    m.turn("upperarm_r", 1750, 0, 0, 0).turn("upperarm_r", 1900, -4, -7, 0).turn("upperarm_r", 2050, 0, 0, 0);
    caw(m, kCrow3CallMs);
    step(m, "r", 4050, 4650);
    breathe(m, 2, 0.6f);
    return m;
}

Motion wingStretch(const Skeleton& rig) {
    Motion m(rig, 3633, 100);
    // Left wing and left leg stretched down and back together, the tail fanned towards them.
    m.turn("spine", 900, 0, 0, -4).hold("spine", 900, 1700).turn("spine", 2300, 0, 0, 0);
    // The wing stays at the body's side, opening down and back and tilting its spread feathers
    // outward, so that from the front it reads as one fanned wing and not as a limb hung apart.
    m.turn("upperarm_l", 900, 14, 12, -22).hold("upperarm_l", 900, 1700).turn("upperarm_l", 2300, 0, 0, 0);
    m.turn("forearm_l", 900, 0, -40, 0).hold("forearm_l", 900, 1700).turn("forearm_l", 2300, 0, 0, 0);
    m.turn("hand_l", 900, 0, 30, 0).hold("hand_l", 900, 1700).turn("hand_l", 2300, 0, 0, 0);
    m.turn("primaries_l", 900, 0, 14, 0).hold("primaries_l", 900, 1700).turn("primaries_l", 2300, 0, 0, 0);
    m.turn("tail", 900, -6, -8, 0).hold("tail", 900, 1700).turn("tail", 2300, 0, 0, 0);
    m.turn("tail_fan_l", 900, 0, 14, 0).hold("tail_fan_l", 900, 1700).turn("tail_fan_l", 2300, 0, 0, 0);
    m.turn("thigh_l", 900, -34, 0, 0).hold("thigh_l", 900, 1700).turn("thigh_l", 2300, 0, 0, 0);
    m.turn("shank_l", 900, 12, 0, 0).hold("shank_l", 900, 1700).turn("shank_l", 2300, 0, 0, 0);
    m.turn("foot_l", 900, 32, 0, 0).hold("foot_l", 900, 1700).turn("foot_l", 2300, 0, 0, 0);
    m.turn("head", 900, -3, 12, 0).hold("head", 900, 1700).turn("head", 2300, 0, 0, 0);
    // Then a shake that settles every feather.
    const float shake[] = {2650, 2800, 2950, 3100};
    const float roll[] = {4, -4, 3, -2};
    for (int i = 0; i < 4; ++i) {
        m.turn("spine", shake[i], 0, 0, roll[i]);
        m.turn("head", shake[i], 0, 4.0f * roll[i], 0);
    }
    m.turn("spine", 3300, 0, 0, 0).turn("head", 3300, 0, 0, 0);
    breathe(m, 1, 0.5f);
    return m;
}

Motion preen(const Skeleton& rig) {
    Motion m(rig, 4433, 100);
    // Head round to the left wing, beak into the feathers.
    m.turn("chest", 600, 0, -12, 0).hold("chest", 600, 2300).turn("chest", 2900, 0, 0, 0);
    m.turn("neck", 600, -10, -52, 0).hold("neck", 600, 2300).turn("neck", 2900, 0, 0, 0);
    m.turn("head", 600, -30, -58, 10).turn("head", 900, -42, -60, 12);
    m.turn("upperarm_l", 700, -6, 8, 0).hold("upperarm_l", 700, 2300).turn("upperarm_l", 2800, 0, 0, 0);
    // Nibbling: the beak opens and closes while the head works along the feathers.
    const float nib[] = {1100, 1300, 1500, 1700, 1900, 2100};
    for (int i = 0; i < 6; ++i) {
        const bool open = i % 2 == 0;
        m.turn("jaw", nib[i], open ? -11.0f : 0.0f, 0, 0);
        m.turn("head", nib[i], open ? -46.0f : -40.0f, -60.0f + (open ? 3.0f : -2.0f), 12);
    }
    m.turn("head", 2300, -40, -58, 10).turn("head", 2900, 0, 0, 0);
    // A quick shake of the head to finish.
    m.turn("head", 3300, 0, 16, 0)
        .turn("head", 3450, 0, -16, 0)
        .turn("head", 3600, 0, 10, 0)
        .turn("head", 3750, 0, 0, 0);
    breathe(m, 2, 0.6f);
    return m;
}

}  // namespace

std::vector<NamedMotion> crowMotions(const Skeleton& rig) {
    std::vector<NamedMotion> clips;
    clips.push_back({"Crow1.esa", caw1(rig)});
    clips.push_back({"Crow2.esa", idle(rig)});
    clips.push_back({"Crow3_1.esa", lookAndCaw(rig)});
    clips.push_back({"Crow3_2.esa", shuffleAndCaw(rig)});
    clips.push_back({"Crow4.esa", wingStretch(rig)});
    clips.push_back({"Crow5.esa", preen(rig)});
    return clips;
}

}  // namespace assets::models
