#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/camera_track_set.hpp"
#include "scene/emp_format.hpp"
#include "track_walk.hpp"
#include "world_geometry.hpp"

namespace scene_data_test {

inline constexpr int kFirstShot = 8;
inline constexpr int kTrackCount = 19;
// The shots the playlist repeats, so they come round four times as often.
inline constexpr int kBestShots[] = {8, 14, 15, 16};

// The shipped track and map files as the asset build writes them, read back by the saver's own
// track loader, every shot and path walked once, and the world they are checked against: the
// environment mesh and the placed models where they are built, stand-ins where not yet.
struct SceneData {
    std::vector<std::uint8_t> evd, emp;
    std::unique_ptr<scene::CameraTrackSet> tracks = std::make_unique<scene::CameraTrackSet>();
    bool tracksLoaded = false;
    std::string trackError;
    scene::emp::Map map;                    // as built; the read-back test checks the written bytes
    std::vector<std::vector<Frame>> walks;  // by track: shots as the camera, paths as a follower

    TriangleField environment;          // empty until the village mesh exists
    TriangleField models;               // crow, pumpkin, skeletons
    std::vector<std::string> standIns;  // models checked as boxes because their mesh is missing
    float witchRiderDrop = 0.0f;        // how far the rider reaches below her box's centre

    // The ground under p: its height, and whether p stands above a surface that faces up.
    struct Ground {
        float y = 0.0f;
        bool facesUp = true;
    };
    std::optional<Ground> groundBelow(const math::Vector3& p) const;
    // Distance to the nearest environment triangle (`limit` when none is nearer, or no mesh yet).
    float environmentDistance(const math::Vector3& p, float limit) const;
};

const SceneData& sceneData();

}  // namespace scene_data_test
