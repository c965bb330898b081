#pragma once

#include <vector>

#include "math/vector.hpp"
#include "scene/camera_track_set.hpp"

namespace scene_data_test {

// Scene steps per frame of the walks: 25 ms, finer than any frame the saver draws.
inline constexpr float kFrameStep = 0.25f;

struct Frame {
    float time = 0.0f;  // scene steps since the shot began
    math::Vector3 eye;
    float yaw = 0.0f, pitch = 0.0f;
    int segment = 0;  // the track's segment the frame lies on
};

// A camera shot from its start until the cursor wraps, frame by frame, with the camera's turn
// rate and its targets, exactly as the scene steps it. Stops after `maxSteps` if it never wraps.
std::vector<Frame> walkShot(scene::CameraTrackSet& set, int track, float maxSteps = 2000.0f);

// A flyer's path once round from its first point: the path positions a map follower takes.
std::vector<Frame> walkPath(scene::CameraTrackSet& set, int track, float maxSteps = 20000.0f);

}  // namespace scene_data_test
