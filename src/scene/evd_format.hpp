#pragma once

#include <cstddef>
#include <cstdint>

// The layout of the camera track file (`.evd`). The saver's loader and the generator that writes
// the shipped file both include this header, so the two read and write the same bytes.
//
// Little-endian, packed, no magic and no version:
//   int32  track count
//   per track:
//     uint32 point count (only the low 16 bits count; the high half is ignored)
//     uint8  loop flag     (kFlagSet = set, any other value = clear)
//     uint8  not-a-shot flag (kFlagSet = set, any other value = clear)
//     per point:
//       float32 x, y, z
//       uint8   has target (kFlagSet = a target follows, any other value = none)
//       float32 tx, ty, tz  (only when has target is kFlagSet)
//       float32 speed       (world units per scene step; used at points 0, 3, 6, ...)
//       float32 pause       (scene steps to wait on entering the segment starting here)
namespace scene::evd {

// Where the scene archive keeps the file.
inline constexpr const char* kArchivePath = "Data/Cam_Tracks.evd";

// Fixed capacities of the track table; the loader refuses a file that needs more.
inline constexpr int kMaxTracks = 50;
inline constexpr int kMaxPoints = 150;

// A segment is a cubic Bezier over four points; consecutive segments share their end point, so
// a track of 3n + 1 points has n segments.
inline constexpr int kPointsPerSegment = 3;
inline constexpr int kMaxSegments = (kMaxPoints - 1) / kPointsPerSegment;

// Segment lengths and positions on a segment use a polyline of this many chords.
inline constexpr int kSegmentSamples = 150;

// Flag bytes: exactly this value means set.
inline constexpr std::uint8_t kFlagSet = 1;

// Only these bits of the point count field hold the count.
inline constexpr std::uint32_t kPointCountMask = 0xFFFFu;

// Record sizes in bytes.
inline constexpr std::size_t kFileHeaderBytes = 4;
inline constexpr std::size_t kTrackHeaderBytes = 4 + 1 + 1;
inline constexpr std::size_t kPointBytes = 3 * 4 + 1 + 4 + 4;
inline constexpr std::size_t kTargetBytes = 3 * 4;
inline constexpr std::size_t kPointWithTargetBytes = kPointBytes + kTargetBytes;

// One point record as the file holds it (fields in file order).
struct PointRecord {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool hasTarget = false;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;
    float speed = 0.0f;
    float pause = 0.0f;
};

// The header of one track record (fields in file order); `pointCount` points follow it.
struct TrackHeader {
    std::uint32_t pointCount = 0;
    bool loop = false;
    bool notAShot = false;
};

}  // namespace scene::evd
