/*
 * Serialises camera tracks in order: a track count, then for each track its point count, two flag
 * bytes and its points.
 */
#include "assets/scene_data/evd_writer.hpp"

#include <utility>

#include "platform/byte_io.hpp"

namespace assets::scene_data {
namespace {

namespace evd = scene::evd;

std::uint8_t flag(bool set) {
    return set ? evd::kFlagSet : 0;
}

// Records vary in length, because the target is written only when its flag is set: 21 bytes
// without one, 33 with.
void writePoint(platform::ByteWriter& w, const evd::PointRecord& p) {
    w.f32(p.x);
    w.f32(p.y);
    w.f32(p.z);
    w.u8(flag(p.hasTarget));
    if (p.hasTarget) {
        w.f32(p.tx);
        w.f32(p.ty);
        w.f32(p.tz);
    }
    w.f32(p.speed);
    w.f32(p.pause);
}

}  // namespace

std::vector<std::uint8_t> writeEvd(const std::vector<TrackRecord>& tracks) {
    platform::ByteWriter w;
    w.i32(static_cast<std::int32_t>(tracks.size()));
    for (const TrackRecord& t : tracks) {
        // The count comes from the points themselves; header.pointCount is not consulted.
        w.u32(static_cast<std::uint32_t>(t.points.size()) & evd::kPointCountMask);
        w.u8(flag(t.header.loop));
        w.u8(flag(t.header.notAShot));
        for (const evd::PointRecord& p : t.points) {
            writePoint(w, p);
        }
    }
    return std::move(w.bytes());
}

}  // namespace assets::scene_data
