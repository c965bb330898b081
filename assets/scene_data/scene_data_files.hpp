#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/scene_data/evd_writer.hpp"
#include "scene/emp_format.hpp"

namespace assets::scene_data {

struct DataFile {
    std::string path;  // in the scene archive, "/" between folders
    std::vector<std::uint8_t> bytes;
};

// The nineteen tracks with their handles derived, in file order.
std::vector<TrackRecord> buildTracks();
// The map with every name resolved: slots and objects in file order.
scene::emp::Map buildMap();

// Data/Cam_Tracks.evd and Data/Map.emp. The same bytes on every run.
std::vector<DataFile> sceneDataFiles();

}  // namespace assets::scene_data
