#pragma once

#include "math/vector.hpp"
#include "scene/camera_track.hpp"

namespace scene {

// Point of segment `s` at parameter t: t = 1 is the segment's first point, t = 0 its last.
math::Vector3 segmentPoint(const CameraTrack& track, int s, float t);

// Parameter of sample j of the polyline that measures a segment (j = 0 .. kSegmentSamples).
float sampleParameter(float j);

// What keeps a track's segments from being flown.
enum class SegmentLengthFault { None, NoLength, NotFinite };

// Arc lengths of every segment along its polyline; sets the segment count. A fault when a
// segment has no length or its length is not finite (coordinates so far apart that the sum
// overflows), as a cursor could never leave it.
SegmentLengthFault computeSegmentLengths(CameraTrack& track);

// Heading of a direction in degrees: [0, 360) with x != 0, 90 or -90 along the z axis, and
// `vertical` for a direction with no horizontal part (which has no heading of its own).
float heading(const math::Vector3& d, float vertical = 0.0f);

// Elevation of a unit direction in degrees.
float elevation(const math::Vector3& d);

// `d` scaled to unit length; false (and `d` untouched) when it has no length.
bool normalise(math::Vector3& d);

}  // namespace scene
