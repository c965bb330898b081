#pragma once

#include <vector>

#include "world/named_places.hpp"

// The shape of the land: one height function that the ground mesh samples and every prop stands
// on, and the lane that runs north to south through the village.
namespace assets::village {

using ::world::Place;
namespace place = ::world::place;

float smoothstep(float edge0, float edge1, float x);

// The road's centre line as x over z (it runs south to north and never turns back).
float roadCentreX(float z);
inline constexpr float kRoadHalfWidth = 112.0f;
inline constexpr float kRoadSouthZ = place::kMinZ;
inline constexpr float kRoadNorthZ = place::kMaxZ;
// The height of the road's bed along its centre line.
float roadBed(float z);
// The lane's surface: the bed with two wheel ruts and a raised crown.
float roadSurface(float x, float z);

// How far the banks that close the shots' views lift the land at (x, z).
float bankLift(float x, float z);

// How tall a thing may stand on the ground at (x, z) clear of the cameras' and flyers' ways.
float bankRoom(float x, float z);

// How tall a thing standing at (x, z) may be clear of the cameras' and flyers' ways and the sight
// lines, whatever level ground the landmarks keep round them.
float standingRoom(float x, float z);

// Whether a point would stand behind the crow in its close shot, where the sky must show.
bool behindTheCrow(float x, float y, float z);

// The ground's height, the road carved a little under its strip so the two never fight.
float groundHeight(float x, float z);

// The same points on a north-south polyline through the fence's posts east of the road.
struct FencePost {
    Place at;
    bool crow = false;  // the post that carries the crow
};
std::vector<FencePost> fencePosts();

}  // namespace assets::village
