#pragma once

#include <array>
#include <cstdint>

#include "math/vector.hpp"
#include "scene/evd_format.hpp"

namespace scene {

// The camera's turn rate: the view lags a little behind sharp bends.
inline constexpr float kCameraTurnRate = 0.125f;
// Map objects turn so fast that they face their direction of travel.
inline constexpr float kFollowerTurnRate = 8.5f;
inline constexpr float kInitialCursorSpeed = 0.75f;
// The slowest a cursor ever moves, in world units per scene step.
inline constexpr float kMinimumSpeed = 0.01f;

struct TrackPoint {
    math::Vector3 position;
    bool hasTarget = false;
    math::Vector3 target;
    float speed = 0.0f;  // only read at segment starts (0, 3, 6, ...)
    float pause = 0.0f;  // scene steps to wait on entering the segment starting here
};

struct CameraTrack {
    bool loop = false;      // kept for the editing tools
    bool notAShot = false;  // a path for map objects, never a camera shot
    std::uint16_t pointCount = 0;
    std::array<TrackPoint, evd::kMaxPoints> points{};
    std::array<float, evd::kMaxPoints> segmentLengths{};
    int segmentCount = 0;
};

// The one cursor of the track set. Every user loads its own saved state into it before an
// advance and takes the result back afterwards.
struct TrackCursor {
    bool useTargets = true;
    float speed = kInitialCursorSpeed;
    float distance = 0.0f;
    float turnRate = kCameraTurnRate;
    int segment = 0;
    int currentTrack = 0;
    float yaw = 0.0f;    // degrees, kept in [0, 360)
    float pitch = 0.0f;  // degrees, positive up
    math::Vector3 eye;
    float pauseRemaining = 0.0f;
    bool wrapped = false;  // the last advance ran past the last segment and started over
};

}  // namespace scene
