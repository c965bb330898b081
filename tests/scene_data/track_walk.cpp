/*
 * Steps a track in increments of kFrameStep and records eye, angles and segment, first at time 0
 * and then after each step. One walk drives the set's own cursor, the other a local follower; both
 * start at segment 0 and return an empty list when placing fails.
 */
#include "track_walk.hpp"

#include "scene/track_follower.hpp"

namespace scene_data_test {

std::vector<Frame> walkShot(scene::CameraTrackSet& set, int track, float maxSteps) {
    std::vector<Frame> frames;
    scene::TrackCursor& c = set.cursor();
    c.useTargets = true;
    c.turnRate = scene::kCameraTurnRate;
    if (!set.placeAtSegment(track, 0)) {
        return frames;
    }
    float time = 0.0f;
    frames.push_back({time, c.eye, c.yaw, c.pitch, c.segment});
    while (time < maxSteps) {
        set.advance(kFrameStep);
        time += kFrameStep;
        // The step that wraps is not recorded, so the list covers one round at most.
        if (c.wrapped) {
            break;
        }
        frames.push_back({time, c.eye, c.yaw, c.pitch, c.segment});
    }
    return frames;
}

std::vector<Frame> walkPath(scene::CameraTrackSet& set, int track, float maxSteps) {
    std::vector<Frame> frames;
    scene::TrackFollower f;
    if (!scene::placeFollower(set, f, track, 0, false)) {
        return frames;
    }
    float time = 0.0f;
    frames.push_back({time, f.eye, f.yaw, f.pitch, f.segment});
    while (time < maxSteps) {
        const bool wrapped = scene::followTrack(set, f, kFrameStep, scene::kFollowerTurnRate, false);
        time += kFrameStep;
        if (wrapped) {
            break;
        }
        frames.push_back({time, f.eye, f.yaw, f.pitch, f.segment});
    }
    return frames;
}

}  // namespace scene_data_test
