/*
 * Builds the files of both ghosts from their styles. For each style ghostFiles makes a skeleton,
 * binds the mesh to it and passes both on with the texture and a callback that makes the clip. The
 * hem bones tie the steps together: ghostSkeleton sets them in a ring, the mesh weights find them
 * by angle, and ghostRipple swings them by name.
 */
#include "assets/models/ghost/ghost.hpp"

#include <cmath>

#include "assets/models/ghost/ghost_parts.hpp"

namespace assets::models {

namespace {

// Must agree with the angle the sheet's weights take from atan2(z, x): bone 0 lies on +x and the
// numbers rise towards +z.
float hemAngle(int k) {
    return 2.0f * kPi * static_cast<float>(k) / kHemBones;
}

}  // namespace

Skeleton ghostSkeleton(const GhostStyle& g) {
    // The profile has to be non-empty and run from the hem up, as its first point gives the hem's
    // radius and its last the top.
    const float top = g.profile.back().y, hem = g.profile.front().radius;
    Skeleton s;
    s.add("root", "", {0, 40, 0}, {0, 90, 0}, 30);
    s.add("body", "root", {0, 100, 0}, {0, 160, 0}, 30);
    s.add("head", "body", {0, 168, 0}, {0, top, 0}, 30);
    for (float sx : {1.0f, -1.0f}) {
        const std::string side = sx > 0 ? "_l" : "_r";
        const Vec3 m{sx, 1, 1};
        s.add("arm" + side, "body", mul(g.shoulder, m), mul(g.hand, m), 10);
    }
    for (int k = 0; k < kHemBones; ++k) {
        const float a = hemAngle(k);
        // Each hem bone leans outwards, from 0.55 of the hem's radius at height 75 to the full
        // radius on the ground. Bone 0 runs from (0.55 * hem, 75, 0) to (hem, 0, 0).
        s.add("hem" + std::to_string(k), "root", {0.55f * hem * std::cos(a), 75, 0.55f * hem * std::sin(a)},
              {hem * std::cos(a), 0, hem * std::sin(a)}, 20);
    }
    return s;
}

ClipFile ghostRipple(const GhostStyle& g, const Skeleton& rig) {
    // A wave runs round the hem twice per loop while the whole sheet bobs and sways and the arms
    // drift; every term is a whole number of cycles, so the loop closes on itself.
    Motion m(rig, g.duration, g.interval);
    const float d = static_cast<float>(g.duration);
    auto wave = [d](float t, float cycles, float phase) {
        return std::sin(2.0f * kPi * (cycles * t / d) + phase);
    };
    for (int k = 0; k < kHemBones; ++k) {
        const float a = hemAngle(k);
        // At right angles to the bone's radius and level, so turning about it swings the hem in
        // and out rather than sideways.
        const Vec3 tangent{-std::sin(a), 0, std::cos(a)};
        m.layer("hem" + std::to_string(k), [=](float t) {
            // The bone's own angle is the phase, so neighbours follow one another round the ring.
            // As k runs once round, a gains 2 pi, and the whole multiples a and 2 * a leave no
            // jump between the last bone and the first.
            return BonePose{axisAngle(tangent, 10.0f * wave(t, 2, a) + 4.0f * wave(t, 3, 2 * a)), {}};
        });
    }
    m.layer("root", [=](float t) {
        return BonePose{euler(0, 0, 3.0f * wave(t, 1, 0.3f)), {0, 5.0f * wave(t, 1, 0), 0}};
    });
    m.layer("head", [=](float t) {
        return BonePose{euler(4.0f * wave(t, 1, 1.0f), 7.0f * wave(t, 1, 0), 0), {}};
    });
    for (float sx : {1.0f, -1.0f}) {
        m.layer(sx > 0 ? "arm_l" : "arm_r", [=](float t) {
            // The sign of sx mirrors the sideways swing and sets the forward swings 1.2 radians
            // apart, so the arms do not move in step.
            return BonePose{euler(12.0f * wave(t, 1, sx * 0.6f), 0, sx * 6.0f * wave(t, 2, 0.4f)), {}};
        });
    }
    return {g.clip, m};
}

std::vector<ModelFile> ghostFiles() {
    std::vector<ModelFile> files;
    for (int which = 0; which < 2; ++which) {
        const GhostStyle& g = ghostStyle(which);
        const Skeleton rig = ghostSkeleton(g);
        for (ModelFile& f : riggedCreatureFiles(
                 {"Meshes/" + g.name + ".EMD",
                  g.name,
                  g.texture,
                  g.height,
                  rig,
                  ghostMesh(g, rig),
                  {},
                  [&g](const Skeleton& placed) { return std::vector<ClipFile>{ghostRipple(g, placed)}; },
                  ghostTexture(g)})) {
            files.push_back(std::move(f));
        }
    }
    return files;
}

}  // namespace assets::models
