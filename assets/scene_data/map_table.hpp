#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "assets/scene_data/track_table.hpp"
#include "world/world_layout.hpp"

// The scene map as a table: the model slots, then the objects placed with them. Objects name
// their slot and their track; the names become indices when this compiles, and a name that
// exists nowhere stops the build.
namespace assets::scene_data {

struct SlotDefinition {
    std::string_view name;
    std::string_view meshFile;
    std::string_view animationFile;  // "none" for a model without motion
    int alphaReference = 0;
};

inline constexpr std::array<SlotDefinition, 9> kSlots{{
    {"environment", "env.EMD", "none", 50},
    {"moon", "moon.EMD", "none", 50},
    {"witch", "witch.EMD", "none", 50},
    {"ghost1", "ghost1.EMD", "Ghost1.ESA", 0},
    {"ghost2", "ghost2.EMD", "Ghost2.ESA", 0},
    {"bat", "bat.EMD", "bat.ESA", 50},
    {"skull1", "skull.EMD", "skull1.ESA", 50},
    {"skull2", "skull.EMD", "skull2.ESA", 50},
    {"skull3", "skull.EMD", "skull3.ESA", 50},
}};

consteval int slotIndex(std::string_view name) {
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        if (kSlots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw "no model slot of that name";
}

enum class Kind { Plain = 0, Ghost = 1, Skull = 2 };

inline constexpr int kStatic = -1;

struct ObjectDefinition {
    std::string_view name;
    int slot = 0;
    Kind kind = Kind::Plain;
    float size = 1.0f;
    int track = kStatic;  // a flyer follows its track and turns to face along it
    Point position{};     // where a static object stands
    int startSegment = 0;
    Point pathOffset{};           // subtracted from the path position: places a bat in its flock
    float animationStart = 0.0f;  // milliseconds into the model's motion
};

constexpr ObjectDefinition placed(std::string_view name, int slot, float size, Point position) {
    ObjectDefinition o;
    o.name = name;
    o.slot = slot;
    o.size = size;
    o.position = position;
    return o;
}

constexpr ObjectDefinition flyer(std::string_view name, int slot, Kind kind, float size, int track,
                                 int startSegment, Point pathOffset = {}, float animationStart = 0.0f) {
    ObjectDefinition o;
    o.name = name;
    o.slot = slot;
    o.kind = kind;
    o.size = size;
    o.track = track;
    o.startSegment = startSegment;
    o.pathOffset = pathOffset;
    o.animationStart = animationStart;
    return o;
}

// The bats fly as one loose flock on one path, a few tens of units apart, their wings out of step.
constexpr ObjectDefinition bat(std::string_view name, Point offset, float animationStart) {
    return flyer(name, slotIndex("bat"), Kind::Plain, world::kBatHeight, trackIndex("bat_loop"), 0, offset,
                 animationStart);
}

inline constexpr std::array<ObjectDefinition, 18> kObjects{{
    placed("environment", slotIndex("environment"), world::kEnvironmentHeight, world::kEnvironmentCentre),
    placed("moon", slotIndex("moon"), world::kMoonHeight, world::kMoonCentre),
    flyer("witch_a", slotIndex("witch"), Kind::Plain, world::kWitchHeight, trackIndex("witch_lap_a"), 0),
    flyer("witch_b", slotIndex("witch"), Kind::Plain, world::kWitchHeight, trackIndex("witch_lap_b"),
          kWitchHalfLapKey),
    flyer("ghost_a", slotIndex("ghost1"), Kind::Ghost, world::kGhostHeights[0], trackIndex("ghost_graveyard"),
          0),
    flyer("ghost_b", slotIndex("ghost2"), Kind::Ghost, world::kGhostHeights[1], trackIndex("ghost_hut"), 4),
    bat("bat_1", {0, 0, 0}, 0),
    bat("bat_2", {30, 12, -22}, 113),
    bat("bat_3", {-26, -8, 28}, 41),
    bat("bat_4", {48, -15, 10}, 187),
    bat("bat_5", {-44, 18, -14}, 76),
    bat("bat_6", {14, 26, 42}, 152),
    bat("bat_7", {-12, -24, -40}, 23),
    bat("bat_8", {62, 6, -36}, 131),
    bat("bat_9", {-58, -4, 36}, 94),
    flyer("skull_a", slotIndex("skull1"), Kind::Skull, world::kSkullHeight, trackIndex("skull_lane"), 0),
    flyer("skull_b", slotIndex("skull2"), Kind::Skull, world::kSkullHeight, trackIndex("skull_hut_garden"),
          3),
    flyer("skull_c", slotIndex("skull3"), Kind::Skull, world::kSkullHeight,
          trackIndex("skull_patch_graveyard"), 5),
}};
// The saver's bat sound follows this object.
static_assert(kObjects[world::kBatSoundObject].slot == slotIndex("bat"));

}  // namespace assets::scene_data
