#pragma once

#include "scene/track_follower.hpp"

namespace scene {

// The camera of the current shot: its eye, yaw and pitch make the view and the sound listener,
// and between frames it keeps its own place on the shot's track like any other cursor user.
struct SceneCamera : TrackFollower {};

}  // namespace scene
