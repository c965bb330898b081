#pragma once

#include "scene/world_layout.hpp"

// Named places the tracks are written against. The fixed ones come from the world layout; the
// rest (the ground, the lane, the graveyard's oak) are where the village is built round them.
namespace assets::scene_data {

using Point = scene::world::Point;

constexpr Point at(Point base, float dx, float dy, float dz) {
    return {base.x + dx, base.y + dy, base.z + dz};
}

namespace mark {
namespace w = scene::world;

// The rolling ground of the village lies about here; eye height is this plus about 165.
inline constexpr float kGround = -805.0f;
inline constexpr float kEyeHeight = kGround + 165.0f;

inline constexpr Point kChimney = w::kChimneyTop;
// The hut's walls stand on its yard under the explosion box; its door faces the lane.
inline constexpr Point kHutCentre{-1135.0f, -600.0f, 770.0f};
inline constexpr Point kHutDoor{-830.0f, -700.0f, 770.0f};
inline constexpr Point kLantern{-330.0f, -700.0f, 640.0f};

inline constexpr Point kCrow = w::kCrowCentre;

inline constexpr Point kPumpkin = w::kPumpkinCentre;
// The carved face of the pumpkin figure, on its south side.
inline constexpr Point kPumpkinFace = at(w::kPumpkinCentre, 0.0f, 70.0f, -150.0f);

inline constexpr Point kSkeleton = w::kSkeletonCentres[0];
inline constexpr Point kDeadOak{-720.0f, -794.0f, -1180.0f};

// The lane runs north to south just east of x 0; these are points on its centre line.
inline constexpr Point kLaneSouth{75.0f, kEyeHeight, -2150.0f};
inline constexpr Point kLaneGraveyard{45.0f, kEyeHeight, -1300.0f};
inline constexpr Point kLanePumpkins{95.0f, kEyeHeight, -600.0f};
inline constexpr Point kLaneGarden{60.0f, kEyeHeight, 560.0f};
inline constexpr Point kLaneNorth{80.0f, kEyeHeight, 1500.0f};

// Where the eyes open at the lane's southern end, on the ring.
inline constexpr Point kEyesSouth{100.0f, -560.0f, -w::kEyeRingRadius};

}  // namespace mark
}  // namespace assets::scene_data
