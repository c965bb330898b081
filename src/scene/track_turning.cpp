#include <algorithm>
#include <cmath>

#include "scene/camera_track_set.hpp"
#include "scene/track_geometry.hpp"

// Where on its segment the cursor stands, and how it turns toward where it looks.
namespace scene {

namespace {

// How far past its position on the curve a moving cursor looks, in polyline samples.
constexpr float kLookAheadSamples = 0.035f;

float wrapDegrees(float a) {
    if (a >= 360.0f) {
        return a - 360.0f;
    }
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

// Fractional sample index (0 .. kSegmentSamples) of the cursor's distance along its segment's
// polyline, the same polyline its length was measured on.
float CameraTrackSet::positionOnSegment(const CameraTrack& t) const {
    const float distance = cursor_.distance;
    if (!(distance > 0.0f)) {
        return 0.0f;
    }
    math::Vector3 previous = segmentPoint(t, cursor_.segment, 1.0f);
    float accumulated = 0.0f;
    for (int k = 1; k <= evd::kSegmentSamples; ++k) {
        const math::Vector3 next = segmentPoint(t, cursor_.segment, sampleParameter(static_cast<float>(k)));
        const float last = math::length(math::subtract(next, previous));
        accumulated += last;
        previous = next;
        if (accumulated >= distance) {
            const float into = last > 0.0f ? (distance - (accumulated - last)) / last : 0.0f;
            return static_cast<float>(k - 1) + std::clamp(into, 0.0f, 1.0f);
        }
    }
    return static_cast<float>(evd::kSegmentSamples);
}

void CameraTrackSet::turn(const CameraTrack& t, float u, float step) {
    auto& c = cursor_;
    const TrackPoint& first = t.points[static_cast<std::size_t>(c.segment) * evd::kPointsPerSegment];
    const math::Vector3 look = first.hasTarget && c.useTargets
                                   ? first.target
                                   : segmentPoint(t, c.segment, sampleParameter(u + kLookAheadSamples));
    math::Vector3 d = math::subtract(look, c.eye);
    float yaw = c.yaw > 360.0f ? c.yaw - 360.0f : (c.yaw < 0.0f ? c.yaw + 360.0f : c.yaw);
    if (normalise(d)) {
        const float rate = step * c.turnRate;
        const float f = std::min(1.0f, rate);
        const float targetPitch = elevation(d);
        c.pitch = rate >= 1.0f ? targetPitch : c.pitch + (targetPitch - c.pitch) * f;
        float difference = heading(d, yaw) - yaw;
        if (difference > 180.0f) {
            difference -= 360.0f;
        } else if (difference < -180.0f) {
            difference += 360.0f;
        }
        yaw += difference * f;
    }
    c.yaw = wrapDegrees(yaw);
}

}  // namespace scene
