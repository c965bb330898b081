/*
 * Measures a track's curve segments as polylines and turns directions into heading and elevation
 * angles. computeSegmentLengths adds up the samples that segmentPoint and sampleParameter give,
 * and the cursor finds its place on those same samples, so its distances agree with the lengths. A
 * direction goes through normalise before elevation and heading read it.
 */
#include "scene/track_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "math/bezier.hpp"
#include "math/scalar.hpp"

namespace scene {

namespace {

constexpr float kRadiansToDegrees = 1.0f / math::kDegreesToRadians;

}  // namespace

math::Vector3 segmentPoint(const CameraTrack& track, int s, float t) {
    const auto& p = track.points;
    const auto i = static_cast<std::size_t>(s) * evd::kPointsPerSegment;
    math::Vector3 out;
    math::bezierPoint(out, t, p[i].position, p[i + 1].position, p[i + 2].position, p[i + 3].position);
    return out;
}

float sampleParameter(float j) {
    // j may be fractional. The look-ahead in CameraTrackSet::turn can run past the last sample,
    // where t falls below 0 and the curve is extended.
    return 1.0f - j / static_cast<float>(evd::kSegmentSamples);
}

namespace {

bool same(const math::Vector3& a, const math::Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Four coinciding control points make a segment of no length, whatever the rounding of the
// curve's weights makes of its measured one.
bool degenerate(const CameraTrack& track, int s) {
    const auto i = static_cast<std::size_t>(s) * evd::kPointsPerSegment;
    const auto& p = track.points;
    return same(p[i].position, p[i + 1].position) && same(p[i].position, p[i + 2].position) &&
           same(p[i].position, p[i + 3].position);
}

}  // namespace

SegmentLengthFault computeSegmentLengths(CameraTrack& track) {
    track.segmentCount = track.pointCount >= 4 ? (track.pointCount - 1) / evd::kPointsPerSegment : 0;
    for (int s = 0; s < track.segmentCount; ++s) {
        float length = 0.0f;
        math::Vector3 previous = segmentPoint(track, s, 1.0f);
        for (int j = 1; j <= evd::kSegmentSamples; ++j) {
            const math::Vector3 next = segmentPoint(track, s, sampleParameter(static_cast<float>(j)));
            length += math::length(math::subtract(next, previous));
            previous = next;
        }
        // Tested first, because a NaN length would also fail the next test and be reported as
        // NoLength.
        if (!std::isfinite(length)) {
            return SegmentLengthFault::NotFinite;
        }
        if (!(length > 0.0f) || degenerate(track, s)) {
            return SegmentLengthFault::NoLength;
        }
        track.segmentLengths[static_cast<std::size_t>(s)] = length;
    }
    return SegmentLengthFault::None;
}

float heading(const math::Vector3& d, float vertical) {
    if (d.x == 0.0f) {
        // The quotient is infinite: straight along +z or -z.
        return d.z > 0.0f ? 90.0f : (d.z < 0.0f ? -90.0f : vertical);
    }
    // The quotient loses the quadrant: both x = -1, z = 1 and x = 1, z = -1 give about -45, which
    // the corrections below turn into 135 and 315.
    float h = math::fatan(d.z / d.x) * kRadiansToDegrees;
    if (d.x < 0.0f) {
        h += 180.0f;
    } else if (d.z < 0.0f) {
        h += 360.0f;
    }
    return h;
}

float elevation(const math::Vector3& d) {
    // Rounding can leave a unit vector's y just past 1, where asin would give NaN.
    return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadiansToDegrees;
}

bool normalise(math::Vector3& d) {
    const float len = math::length(d);
    if (!(len > 0.0f) || !std::isfinite(len)) {
        return false;
    }
    d = math::scale(d, 1.0f / len);
    return true;
}

}  // namespace scene
