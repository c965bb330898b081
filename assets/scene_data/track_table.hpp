#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "assets/scene_data/camera_shots.hpp"
#include "assets/scene_data/flight_paths.hpp"

// All nineteen tracks in file order: the flyers' paths first, then the camera shots.
namespace assets::scene_data {

inline constexpr std::size_t kTrackCount = kFlightPaths.size() + kCameraShots.size();

inline constexpr std::array<TrackDefinition, kTrackCount> kTracks = [] {
    std::array<TrackDefinition, kTrackCount> all{};
    std::size_t n = 0;
    for (const TrackDefinition& t : kFlightPaths) {
        all[n++] = t;
    }
    for (const TrackDefinition& t : kCameraShots) {
        all[n++] = t;
    }
    return all;
}();

// The file index of a track named in the map; a name that is not there stops the build.
consteval int trackIndex(std::string_view name) {
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        if (kTracks[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw "no track of that name";
}

}  // namespace assets::scene_data
