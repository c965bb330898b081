#pragma once

#include <cstdint>
#include <vector>

namespace model {

struct PositionKey {
    std::int32_t time = 0;
    float x = 0, y = 0, z = 0;
};

struct RotationKey {
    std::int32_t time = 0;
    float x = 0, y = 0, z = 0, w = 1;
};

// One bone's keys: its absolute pose in the mesh's space, sampled every key interval.
struct BoneTrack {
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

struct ModelAnimation {
    std::vector<BoneTrack> tracks;  // one per bone, in bone order
    std::uint32_t duration = 0;     // milliseconds
    std::uint32_t keyInterval = 0;  // milliseconds
};

}  // namespace model
