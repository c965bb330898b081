#pragma once

#include <cstdint>
#include <vector>

#include "assets/models/authoring_math.hpp"

namespace assets::models {

// The contents of a motion file: per bone, keys of its absolute pose in the mesh's space.

struct EsaPositionKey {
    std::int32_t time = 0;
    Vec3 position;
};

struct EsaRotationKey {
    std::int32_t time = 0;
    Quat rotation;
};

struct EsaTrack {
    std::vector<EsaPositionKey> positions;
    std::vector<EsaRotationKey> rotations;
};

struct EsaDocument {
    std::uint32_t duration = 0;     // milliseconds
    std::uint32_t keyInterval = 0;  // milliseconds between keys
    std::vector<EsaTrack> tracks;   // one per bone, in bone order
};

// The motion file's bytes: header "esa\0", version 0x0300, duration, interval, then the tracks.
std::vector<std::uint8_t> writeEsa(const EsaDocument& document);

}  // namespace assets::models
