#pragma once

#include "math/vector.hpp"
#include "scene/camera_track_set.hpp"

namespace scene {

// What one user of the shared cursor keeps between frames: the camera and every map object
// that follows a track each own one, and load it into the cursor around their advance. The
// pause and the eye are kept too, so one user's pause or position never leaks into another's.
struct TrackFollower {
    int track = -1;
    int segment = 0;
    float distance = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float pauseRemaining = 0.0f;
    math::Vector3 eye;  // a map object's path position
};

// The follower's state into the cursor, with wrapped cleared.
void loadCursor(CameraTrackSet& set, const TrackFollower& follower);
// The cursor's state back into the follower; its track stays the follower's.
void saveCursor(const CameraTrackSet& set, TrackFollower& follower);

// Places the follower at the start of `segment` of `track` with the cursor (looking along the
// curve when `useTargets` is off) and takes its orientation; distance 0. False, with the follower
// unchanged, when there is no such segment.
bool placeFollower(CameraTrackSet& set, TrackFollower& follower, int track, int segment, bool useTargets);

// One advance of the follower along its track with the given turn rate and use of targets; the
// cursor's rate and use of targets are set back afterwards. True when the path wrapped. A follower
// whose track has no segment does not move.
bool followTrack(CameraTrackSet& set, TrackFollower& follower, float step, float turnRate, bool useTargets);

}  // namespace scene
