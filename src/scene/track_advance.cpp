#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/camera_track_set.hpp"
#include "scene/track_geometry.hpp"

namespace scene {

namespace {

float toFloat(double v) {
    return static_cast<float>(std::min(v, static_cast<double>(std::numeric_limits<float>::max())));
}

}  // namespace

void CameraTrackSet::advance(float step) {
    cursor_.wrapped = false;
    // The frame cycle never passes a negative step; a zero step neither moves nor turns.
    if (!(step > 0.0f) || !std::isfinite(step)) {
        return;
    }
    const CameraTrack* t = track(cursor_.currentTrack);
    if (t == nullptr || cursor_.segment < 0 || cursor_.segment >= t->segmentCount) {
        return;
    }
    if (advancePause(step)) {
        move(*t, step);
        const float u = positionOnSegment(*t);
        cursor_.eye = segmentPoint(*t, cursor_.segment, sampleParameter(u));
        turn(*t, u, step);
    } else {
        // Still waiting: the eye stays, the view keeps turning toward where this user stands.
        turn(*t, positionOnSegment(*t), step);
    }
}

// True when the cursor moves this advance; `step` becomes what is left after the pause.
bool CameraTrackSet::advancePause(float& step) {
    if (cursor_.pauseRemaining > 0.0f) {
        cursor_.pauseRemaining -= step;
        if (cursor_.pauseRemaining > 0.0f) {
            return false;
        }
        // Only an overshoot replaces the step: a pause that ends exactly leaves the whole step.
        if (cursor_.pauseRemaining < 0.0f) {
            step = -cursor_.pauseRemaining;
        }
        cursor_.pauseRemaining = 0.0f;
    }
    return true;
}

void CameraTrackSet::move(const CameraTrack& t, float step) {
    auto& c = cursor_;
    const auto s = static_cast<std::size_t>(c.segment);
    const auto first = s * evd::kPointsPerSegment;
    // Worked in double so that extreme speeds saturate instead of overflowing into NaN.
    const double start = t.points[first].speed;
    const double end = t.points[first + evd::kPointsPerSegment].speed;
    const double speed = start + (end - start) * c.distance / t.segmentLengths[s];
    c.speed = speed < kMinimumSpeed ? kMinimumSpeed : toFloat(speed);
    c.distance = toFloat(static_cast<double>(c.distance) + static_cast<double>(step) * c.speed);
    skipWholeLaps(t);
    while (c.distance > t.segmentLengths[static_cast<std::size_t>(c.segment)]) {
        c.distance -= t.segmentLengths[static_cast<std::size_t>(c.segment)];
        if (++c.segment >= t.segmentCount) {
            c.segment = 0;
            c.wrapped = true;
        }
        c.pauseRemaining = t.points[static_cast<std::size_t>(c.segment) * evd::kPointsPerSegment].pause;
    }
}

// A step longer than the whole track would walk it segment by segment many times over (and
// never finish where a segment is too short to change the distance): whole laps are taken off
// at once, which ends in the same segment at the same distance.
void CameraTrackSet::skipWholeLaps(const CameraTrack& t) {
    auto& c = cursor_;
    double lap = 0.0;
    for (int s = 0; s < t.segmentCount; ++s) {
        lap += t.segmentLengths[static_cast<std::size_t>(s)];
    }
    const double here = t.segmentLengths[static_cast<std::size_t>(c.segment)];
    const double beyond = static_cast<double>(c.distance) - here;
    if (beyond <= lap) {
        return;
    }
    c.distance = static_cast<float>(here + std::fmod(beyond, lap));
    c.wrapped = true;
    c.pauseRemaining = t.points[static_cast<std::size_t>(c.segment) * evd::kPointsPerSegment].pause;
}

}  // namespace scene
