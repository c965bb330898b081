#pragma once

#include "assets/models/authoring_math.hpp"
#include "scene/world_layout.hpp"

// The village's named places on the ground plane (x east, z north), from the fixed points the
// saver relies on. Props are placed relative to these; their heights come from the ground.
namespace assets::village {

struct Place {
    float x = 0, z = 0;
};
constexpr Place operator+(Place a, Place b) {
    return {a.x + b.x, a.z + b.z};
}

namespace place {
namespace w = scene::world;

// The square the environment covers: its centre is the box centre of the mesh, so the loader's
// centring moves nothing.
inline constexpr float kHalfSize = 3700.0f;
inline constexpr float kMinX = w::kEnvironmentCentre.x - kHalfSize;
inline constexpr float kMaxX = w::kEnvironmentCentre.x + kHalfSize;
inline constexpr float kMinZ = w::kEnvironmentCentre.z - kHalfSize;
inline constexpr float kMaxZ = w::kEnvironmentCentre.z + kHalfSize;
inline constexpr float kMinY = w::kEnvironmentCentre.y - w::kEnvironmentHeight * 0.5f;
inline constexpr float kMaxY = w::kEnvironmentCentre.y + w::kEnvironmentHeight * 0.5f;

inline constexpr Place kChimney{w::kChimneyTop.x, w::kChimneyTop.z};
// The hut's walls; the explosion box spans the roof above them.
inline constexpr Place kHutMin{-1440.0f, 640.0f};
inline constexpr Place kHutMax{-830.0f, 900.0f};
inline constexpr float kHutFloor = -788.0f;
inline constexpr Place kHutDoor{kHutMax.x, 770.0f};

inline constexpr Place kCrowPost{w::kCrowCentre.x, w::kCrowCentre.z};
inline constexpr float kCrowPostTop = w::kCrowCentre.y - w::kCrowHeight * 0.5f;
// The fence stands this far east of the road's centre line.
inline constexpr float kFenceOffset = 150.0f;

inline constexpr Place kSkeletons{-470.0f, -955.0f};
inline constexpr float kGraveyardGround = -794.0f;
inline constexpr Place kGraveyardCentre{-560.0f, -1050.0f};
inline constexpr Place kDeadOak{-720.0f, -1180.0f};
// The rusty railing round the graveyard.
inline constexpr Place kRailingMin{kGraveyardCentre.x - 300.0f, kGraveyardCentre.z - 210.0f};
inline constexpr Place kRailingMax{kGraveyardCentre.x + 270.0f, kGraveyardCentre.z + 260.0f};

inline constexpr Place kPumpkin{w::kPumpkinCentre.x, w::kPumpkinCentre.z};
inline constexpr float kPumpkinGround = w::kPumpkinCentre.y - w::kPumpkinHeight * 0.5f;

inline constexpr Place kMailbox{-250.0f, 690.0f};
inline constexpr Place kLantern{-330.0f, 640.0f};

inline constexpr float kEyeRing = w::kEyeRingRadius;
// Highest the ground may rise on the eye ring, a little under the lowest eye.
inline constexpr float kEyeRingGround = -740.0f;

// A crag far beyond the far plane carries the mesh up to its top.
inline constexpr Place kCrag{-3350.0f, 2900.0f};

}  // namespace place
}  // namespace assets::village
