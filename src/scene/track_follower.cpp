/*
 * Lets several followers share the one cursor of a track set by copying each follower's state in,
 * running the set's operation and copying the result out. The cursor keeps the last follower's
 * position afterwards, but its turn rate and target setting are restored.
 */
#include "scene/track_follower.hpp"

namespace scene {

void loadCursor(CameraTrackSet& set, const TrackFollower& follower) {
    TrackCursor& c = set.cursor();
    c.currentTrack = follower.track;
    c.segment = follower.segment;
    c.distance = follower.distance;
    c.yaw = follower.yaw;
    c.pitch = follower.pitch;
    c.pauseRemaining = follower.pauseRemaining;
    c.eye = follower.eye;
    c.wrapped = false;
}

// The track is not copied back, so a caller that changes tracks has to set it itself, as
// placeFollower() does.
void saveCursor(const CameraTrackSet& set, TrackFollower& follower) {
    const TrackCursor& c = set.cursor();
    follower.segment = c.segment;
    follower.distance = c.distance;
    follower.yaw = c.yaw;
    follower.pitch = c.pitch;
    follower.pauseRemaining = c.pauseRemaining;
    follower.eye = c.eye;
}

bool placeFollower(CameraTrackSet& set, TrackFollower& follower, int track, int segment, bool useTargets) {
    TrackCursor& c = set.cursor();
    const bool keepTargets = c.useTargets;
    c.useTargets = useTargets;
    const bool placed = set.placeAtSegment(track, segment);
    c.useTargets = keepTargets;
    // On failure the follower keeps its old track and position.
    if (placed) {
        follower.track = track;
        saveCursor(set, follower);
    }
    return placed;
}

bool followTrack(CameraTrackSet& set, TrackFollower& follower, float step, float turnRate, bool useTargets) {
    if (!set.hasSegments(follower.track)) {
        return false;
    }
    TrackCursor& c = set.cursor();
    const float keepRate = c.turnRate;
    const bool keepTargets = c.useTargets;
    loadCursor(set, follower);
    c.turnRate = turnRate;
    c.useTargets = useTargets;
    set.advance(step);
    c.turnRate = keepRate;
    c.useTargets = keepTargets;
    saveCursor(set, follower);
    // The flag describes this step alone, since loading the cursor cleared it.
    return c.wrapped;
}

}  // namespace scene
