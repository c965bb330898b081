// Any bytes as a camera track file. Whatever loads is walked: the cursor is placed on every
// segment of every track and advanced by steps from nothing to absurdly long, and must stay on its
// track each time. No input may crash, hang or read past the bytes.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#include "scene/camera_track_set.hpp"

namespace {

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

void checkOnTrack(const scene::CameraTrackSet& set, int track) {
    const scene::TrackCursor& c = set.cursor();
    const scene::CameraTrack& t = *set.track(track);
    check(c.currentTrack == track);
    check(c.segment >= 0 && c.segment < t.segmentCount);
    check(c.distance >= 0.0f && c.distance <= t.segmentLengths[static_cast<std::size_t>(c.segment)]);
    check(!std::isnan(c.yaw) && !std::isnan(c.pitch));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto set = std::make_unique<scene::CameraTrackSet>();
    const bool loaded = set->load(std::span(data, size));
    check(loaded || set->trackCount() == 0);
    constexpr float kSteps[] = {0.0f, 0.4f, 3.0f, 30.0f, 1e4f, 1e30f, 0.4f};
    for (int t = 0; t < set->trackCount(); ++t) {
        check(!set->placeAtSegment(t, set->track(t)->segmentCount));
        for (int s = 0; s < set->track(t)->segmentCount; ++s) {
            check(set->placeAtSegment(t, s));
            set->cursor().useTargets = (s % 2) == 0;
            for (float step : kSteps) {
                set->advance(step);
                checkOnTrack(*set, t);
            }
        }
    }
    return 0;
}
