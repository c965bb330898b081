#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scene/animation_schedule.hpp"
#include "world/world_layout.hpp"

// The scene's own creatures, one row each: the crow on its post, the four posed skeletons and the
// big pumpkin figure.
namespace scene::creatures {

// Five each of the six crow clips; clips 0, 2 and 3 call.
inline constexpr std::array<ClipRun, 6> kCrowClips{{
    {5, 0, CallSlot::Vocal, 1233.33f},
    {5, 1},
    {5, 2, CallSlot::Sp1, 3000.0f},
    {5, 3, CallSlot::Sp2, 3000.0f},
    {5, 4},
    {5, 5},
}};

// Ten of the pumpkin's idle clip and five each of the other three, silent.
inline constexpr std::array<ClipRun, 4> kPumpkinClips{{{10, 0}, {5, 1}, {5, 2}, {5, 3}}};

// A turn about y by its cosine and sine, as the figure was set into its hollow.
struct Turn {
    float cos = 1.0f;
    float sin = 0.0f;
};

struct Creature {
    std::string_view mesh;
    std::span<const std::string_view> clips;
    std::span<const ClipRun> schedule;  // empty: the creature stands as it was posed
    int firstClip = -1;                 // the clip selected once loaded, or none
    world::Point at;
    float height = 0.0f;
    bool turned = false;
    Turn turn;
    std::uint32_t alphaReference = 0;  // 0: the model's own
};

inline constexpr std::uint32_t kAlphaReference = 150;
inline constexpr std::array<std::string_view, 6> kCrowClipFiles{"Meshes/Crow1.esa",   "Meshes/Crow2.esa",
                                                                "Meshes/Crow3_1.esa", "Meshes/Crow3_2.esa",
                                                                "Meshes/Crow4.esa",   "Meshes/Crow5.esa"};
inline constexpr std::array<std::string_view, 4> kPumpkinClipFiles{
    "Meshes/Pumkin1.esa", "Meshes/Pumkin2.esa", "Meshes/Pumkin3.esa", "Meshes/Pumkin4.esa"};

inline constexpr Creature kCrow{.mesh = "Meshes/Crow.emd",
                                .clips = kCrowClipFiles,
                                .schedule = kCrowClips,
                                .firstClip = 1,
                                .at = world::kCrowCentre,
                                .height = world::kCrowHeight,
                                .turned = false,
                                .turn = {},
                                .alphaReference = kAlphaReference};

constexpr Creature skeleton(std::string_view mesh, int i) {
    return {.mesh = mesh,
            .clips = {},
            .schedule = {},
            .firstClip = -1,
            .at = world::kSkeletonCentres[i],
            .height = world::kSkeletonHeights[i],
            .turned = false,
            .turn = {},
            .alphaReference = 0};
}
inline constexpr std::array<Creature, 4> kSkeletons{
    skeleton("Meshes/Skel1.emd", 0), skeleton("Meshes/Skel2.emd", 1), skeleton("Meshes/Skel3.emd", 2),
    skeleton("Meshes/Skel4.emd", 3)};

inline constexpr Creature kPumpkin{.mesh = "Meshes/Pumkin.emd",
                                   .clips = kPumpkinClipFiles,
                                   .schedule = kPumpkinClips,
                                   .firstClip = -1,
                                   .at = world::kPumpkinCentre,
                                   .height = world::kPumpkinHeight,
                                   .turned = true,
                                   .turn = {0.999862f, 0.0165798f},
                                   .alphaReference = kAlphaReference};

}  // namespace scene::creatures
