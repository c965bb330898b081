/*
 * Looks up tracks and places the shared cursor at the start of a segment, turned towards the
 * point's target or along the curve. track does the range check for hasSegments and
 * placeAtSegment, so both accept any track index.
 */
#include "scene/camera_track_set.hpp"

#include "scene/track_geometry.hpp"

namespace scene {

namespace {
// Where a cursor placed on a segment without a target looks: a little way along the curve.
constexpr float kPlacementLookParameter = 0.965f;
}  // namespace

const CameraTrack* CameraTrackSet::track(int index) const {
    if (index < 0 || index >= trackCount_) {
        return nullptr;
    }
    return &tracks_[static_cast<std::size_t>(index)];
}

bool CameraTrackSet::hasSegments(int index) const {
    const CameraTrack* t = track(index);
    return t != nullptr && t->segmentCount > 0;
}

bool CameraTrackSet::placeAtSegment(int trackIndex, int segment) {
    const CameraTrack* t = track(trackIndex);
    if (t == nullptr || segment < 0 || segment >= t->segmentCount) {
        return false;
    }
    // Neighbouring segments share an end point, so segment 2 starts at point 6.
    const TrackPoint& first = t->points[static_cast<std::size_t>(segment) * evd::kPointsPerSegment];
    cursor_.currentTrack = trackIndex;
    cursor_.wrapped = false;
    cursor_.distance = 0.0f;
    cursor_.segment = segment;
    cursor_.pauseRemaining = first.pause;
    cursor_.eye = first.position;

    const math::Vector3 look = first.hasTarget && cursor_.useTargets
                                   ? first.target
                                   : segmentPoint(*t, segment, kPlacementLookParameter);
    math::Vector3 d = math::subtract(look, cursor_.eye);
    // If normalise fails there is no direction to face: the cursor keeps its former angles, but
    // the new place and pause stand.
    if (normalise(d)) {
        cursor_.pitch = elevation(d);
        cursor_.yaw = heading(d, cursor_.yaw);
    }
    return true;
}

}  // namespace scene
