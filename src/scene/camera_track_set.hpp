#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "scene/camera_track.hpp"

namespace scene {

// The scene's recorded paths (camera shots and the flyers' routes) and the one cursor that
// moves along them.
class CameraTrackSet {
  public:
    // Parses the bytes of the track file. A file that breaks any rule (counts beyond the
    // capacities or the bytes present, a number that is not finite, a segment of no length) is
    // refused whole: the set is left empty, false is returned and `error` says why.
    bool load(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Puts the cursor at the start of a segment, facing along it (or at its first point's target).
    // False, with the cursor unmoved, when the track or the segment does not exist.
    bool placeAtSegment(int track, int segment);

    // Moves and turns the cursor by one scene step along its current track.
    void advance(float step);

    int trackCount() const { return trackCount_; }
    // Nullptr for an index that names no loaded track.
    const CameraTrack* track(int index) const;
    // True when `index` names a loaded track with at least one segment.
    bool hasSegments(int index) const;

    TrackCursor& cursor() { return cursor_; }
    const TrackCursor& cursor() const { return cursor_; }

  private:
    bool advancePause(float& step);
    void move(const CameraTrack& track, float step);
    void skipWholeLaps(const CameraTrack& track);
    float positionOnSegment(const CameraTrack& track) const;
    void turn(const CameraTrack& track, float u, float step);

    TrackCursor cursor_;
    int trackCount_ = 0;
    std::array<CameraTrack, evd::kMaxTracks> tracks_{};
};

}  // namespace scene
