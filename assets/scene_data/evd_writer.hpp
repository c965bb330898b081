#pragma once

#include <cstdint>
#include <vector>

#include "scene/evd_format.hpp"

namespace assets::scene_data {

struct TrackRecord {
    scene::evd::TrackHeader header;
    std::vector<scene::evd::PointRecord> points;
};

// The bytes of a camera track file. The point count goes out with its upper half zero.
std::vector<std::uint8_t> writeEvd(const std::vector<TrackRecord>& tracks);

}  // namespace assets::scene_data
