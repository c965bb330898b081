#pragma once

#include <cstdint>
#include <vector>

#include "world/named_places.hpp"

// Where the village's small things stand: tables relative to the landmarks, heights from the
// ground when they are built.
namespace assets::village {

using ::world::Place;
namespace place = ::world::place;

struct SmallPumpkin {
    Place at;
    float radius;
    float yaw;  // heading of its face, degrees (0 east, 90 north)
};
struct Headstone {
    Place at;
    float width, height, yaw;
    bool cross = false;
};
struct Rock {
    Place at;
    float radius, flatten, turn;
    std::uint32_t seed;
};
struct Tuft {
    Place at;
    float height, width, turn;
};
struct TreePlace {
    Place at;
    float size;  // 1 = an ordinary tree of its kind
    std::uint32_t seed;
};

std::vector<SmallPumpkin> smallPumpkins();
// The small pumpkins along the hollow's rim where the lane shot looks over it (smallPumpkins
// includes them).
std::vector<SmallPumpkin> rimPumpkins();
std::vector<Headstone> headstones();
std::vector<Place> headstonePlaces();
std::vector<Rock> rockPlaces();
std::vector<Tuft> tuftPlaces();
// The stones and the tufts of rough grass on the lane's banks (rockPlaces and tuftPlaces include
// them).
std::vector<Rock> laneBankRocks();
std::vector<Tuft> laneBankTufts();
std::vector<TreePlace> firPlaces();
std::vector<TreePlace> bareTreePlaces();

// False where a thing of radius `r` would stand on the lane, the fence, the hut, the big
// pumpkin's hollow (within `pumpkinReach` of the figure), the skeletons, the mailbox and lantern,
// or the eye ring.
bool clearOfLandmarks(Place p, float r, float pumpkinReach = 240.0f);

}  // namespace assets::village
