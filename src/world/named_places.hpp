#pragma once

#include "world/world_layout.hpp"

// The named places the village, the tracks and the map are built round: the fixed points of the
// layout and the places of the set about them. The village places its props on the ground plane
// (`place`, x east and z north, heights from the ground); the tracks are written against points
// in space (`mark`). A place both know is typed once, here at the top.
namespace world {

// A place on the ground plane.
struct Place {
    float x = 0, z = 0;
};
constexpr Place operator+(Place a, Place b) {
    return {a.x + b.x, a.z + b.z};
}
constexpr Place onGround(Point p) {
    return {p.x, p.z};
}
constexpr Point at(Point base, float dx, float dy, float dz) {
    return {base.x + dx, base.y + dy, base.z + dz};
}

// The rolling ground of the village lies about here; eye height is this plus about 165.
inline constexpr float kGround = -805.0f;
inline constexpr float kGraveyardGround = -794.0f;
// The hut's door faces the lane; the lantern stands at the garden gate across it.
inline constexpr Point kHutDoor{-830.0f, -700.0f, 770.0f};
inline constexpr Point kLantern{-330.0f, -700.0f, 640.0f};
// The dead oak at the graveyard's back.
inline constexpr Point kDeadOak{-720.0f, kGraveyardGround, -1180.0f};

namespace place {

// The square the environment covers: its centre is the box centre of the mesh, so the loader's
// centring moves nothing.
inline constexpr float kHalfSize = 3700.0f;
inline constexpr float kMinX = kEnvironmentCentre.x - kHalfSize;
inline constexpr float kMaxX = kEnvironmentCentre.x + kHalfSize;
inline constexpr float kMinZ = kEnvironmentCentre.z - kHalfSize;
inline constexpr float kMaxZ = kEnvironmentCentre.z + kHalfSize;
inline constexpr float kMinY = kEnvironmentCentre.y - kEnvironmentHeight * 0.5f;
inline constexpr float kMaxY = kEnvironmentCentre.y + kEnvironmentHeight * 0.5f;

inline constexpr Place kChimney = onGround(kChimneyTop);
// The hut's walls; the explosion box spans the roof above them.
inline constexpr Place kHutMin{-1440.0f, 640.0f};
inline constexpr Place kHutMax{-830.0f, 900.0f};
inline constexpr float kHutFloor = -700.0f;
inline constexpr Place kHutDoor = onGround(world::kHutDoor);

inline constexpr Place kCrowPost = onGround(kCrowCentre);
inline constexpr float kCrowPostTop = kCrowCentre.y - kCrowHeight * 0.5f;
// The fence stands this far east of the road's centre line.
inline constexpr float kFenceOffset = 150.0f;

inline constexpr Place kSkeletons{-470.0f, -955.0f};
inline constexpr float kGraveyardGround = world::kGraveyardGround;
inline constexpr Place kGraveyardCentre{-560.0f, -1050.0f};
inline constexpr Place kDeadOak = onGround(world::kDeadOak);
// The rusty railing round the graveyard.
inline constexpr Place kRailingMin{kGraveyardCentre.x - 300.0f, kGraveyardCentre.z - 210.0f};
inline constexpr Place kRailingMax{kGraveyardCentre.x + 270.0f, kGraveyardCentre.z + 260.0f};

inline constexpr Place kPumpkin = onGround(kPumpkinCentre);
inline constexpr float kPumpkinGround = kPumpkinCentre.y - kPumpkinHeight * 0.5f;

inline constexpr Place kMailbox{-250.0f, 690.0f};
inline constexpr Place kLantern = onGround(world::kLantern);

inline constexpr float kEyeRing = kEyeRingRadius;
// Highest the ground may rise on the eye ring, a little under the lowest eye.
inline constexpr float kEyeRingGround = -740.0f;

// A crag far beyond the far plane carries the mesh up to its top.
inline constexpr Place kCrag{-3350.0f, 2900.0f};

}  // namespace place

namespace mark {

inline constexpr float kGround = world::kGround;
inline constexpr float kEyeHeight = kGround + 165.0f;

inline constexpr Point kChimney = kChimneyTop;
// The hut's walls stand on its yard under the explosion box.
inline constexpr Point kHutCentre{-1135.0f, -600.0f, 770.0f};
inline constexpr Point kHutDoor = world::kHutDoor;
inline constexpr Point kLantern = world::kLantern;

inline constexpr Point kCrow = kCrowCentre;

inline constexpr Point kPumpkin = kPumpkinCentre;
// The carved face of the pumpkin figure, on its south side.
inline constexpr Point kPumpkinFace = at(kPumpkinCentre, 0.0f, 70.0f, -150.0f);

inline constexpr Point kSkeleton = kSkeletonCentres[0];
inline constexpr Point kDeadOak = world::kDeadOak;

// Where the eyes open at the lane's southern end, on the ring.
inline constexpr Point kEyesSouth{100.0f, -560.0f, -kEyeRingRadius};

}  // namespace mark
}  // namespace world
