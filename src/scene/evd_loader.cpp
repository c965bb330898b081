/*
 * Reads a camera track file into a fixed-size track table, all or nothing. load() checks the track
 * count, then readTrack() walks the tracks in file order over one shared ByteReader, with
 * readPoint() taking each point and computeSegmentLengths() measuring the finished track. A fault
 * travels back up as a phrase, which load() prefixes with the track's index, so a message can read
 * "track 2 ends inside point 5".
 */
#include <cmath>
#include <memory>

#include "platform/byte_io.hpp"
#include "scene/camera_track_set.hpp"
#include "scene/track_geometry.hpp"

namespace scene {

namespace {

bool finite(const math::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

math::Vector3 readVector(platform::ByteReader& in) {
    const float x = in.f32();
    const float y = in.f32();
    const float z = in.f32();
    return {x, y, z};
}

bool readPoint(platform::ByteReader& in, TrackPoint& p) {
    p.position = readVector(in);
    p.hasTarget = in.u8() == evd::kFlagSet;
    // A point without a target has no target bytes, so nothing is read for it; the zero vector in
    // its place passes the finite check below.
    p.target = p.hasTarget ? readVector(in) : math::Vector3{};
    p.speed = in.f32();
    p.pause = in.f32();
    return in.ok() && finite(p.position) && finite(p.target) && std::isfinite(p.speed) &&
           std::isfinite(p.pause);
}

// One track record; `error` names what is wrong with it.
bool readTrack(platform::ByteReader& in, CameraTrack& t, std::string& error) {
    const std::uint32_t count = in.u32() & evd::kPointCountMask;
    t.loop = in.u8() == evd::kFlagSet;
    t.notAShot = in.u8() == evd::kFlagSet;
    if (!in.ok()) {
        error = "ends inside a track header";
        return false;
    }
    if (count > static_cast<std::uint32_t>(evd::kMaxPoints)) {
        error = "has " + std::to_string(count) + " points, more than " + std::to_string(evd::kMaxPoints);
        return false;
    }
    // The 21 bytes of a point without a target are the least it can take, so 4 points need at
    // least 84. Targets add 12 bytes each, so the file can still run out later, which readPoint()
    // catches.
    if (!in.canHold(count, evd::kPointBytes)) {
        error = "is shorter than its " + std::to_string(count) + " points";
        return false;
    }
    t.pointCount = static_cast<std::uint16_t>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!readPoint(in, t.points[i])) {
            error = in.ok() ? "has a number that is not finite at point " + std::to_string(i)
                            : "ends inside point " + std::to_string(i);
            return false;
        }
    }
    switch (computeSegmentLengths(t)) {
        case SegmentLengthFault::None:
            break;
        case SegmentLengthFault::NoLength:
            error = "has a segment with no length";
            return false;
        case SegmentLengthFault::NotFinite:
            error = "has a segment whose length is not finite";
            return false;
    }
    return true;
}

}  // namespace

bool CameraTrackSet::load(std::span<const std::uint8_t> bytes, std::string* error) {
    // Parsed aside and taken over only when the whole file is good.
    auto parsed = std::make_unique<std::array<CameraTrack, evd::kMaxTracks>>();
    platform::ByteReader in(bytes);
    const std::int32_t count = in.i32();
    std::string why;
    if (!in.ok()) {
        why = "is shorter than its track count";
    } else if (count < 0 || count > evd::kMaxTracks) {
        why = "holds " + std::to_string(count) + " tracks, not 0 to " + std::to_string(evd::kMaxTracks);
    } else if (!in.canHold(static_cast<std::uint64_t>(count), evd::kTrackHeaderBytes)) {
        why = "is shorter than its " + std::to_string(count) + " tracks";
    }
    // An empty why means no fault so far. The first bad track ends the loop, since each track
    // starts where the one before it ended.
    for (std::int32_t i = 0; why.empty() && i < count; ++i) {
        std::string trackError;
        if (!readTrack(in, (*parsed)[static_cast<std::size_t>(i)], trackError)) {
            why = "track " + std::to_string(i) + " " + trackError;
        }
    }
    if (why.empty() && in.remaining() != 0) {
        why = "has " + std::to_string(in.remaining()) + " bytes after its last track";
    }
    // Cleared before the outcome is acted on, so a refused file leaves zero tracks and not the
    // earlier set.
    trackCount_ = 0;
    cursor_.currentTrack = 0;
    if (!why.empty()) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    tracks_ = *parsed;
    trackCount_ = count;
    return true;
}

}  // namespace scene
