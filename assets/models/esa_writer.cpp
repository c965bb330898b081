/*
 * Writes an EsaDocument as the bytes of a motion file: a fixed header, then for each track its
 * counted position keys followed by its counted rotation keys.
 */
#include <utility>

#include "assets/models/esa_document.hpp"
#include "model/esa_format.hpp"
#include "platform/byte_io.hpp"

namespace assets::models {

std::vector<std::uint8_t> writeEsa(const EsaDocument& document) {
    platform::ByteWriter out;
    out.raw(model::esa::kMagic);
    out.u16(model::esa::kVersion);
    out.u32(document.duration);
    out.u32(document.keyInterval);
    // The number of tracks is not written, so the tracks must match the skeleton's bones in number
    // and order for the bytes to be divided correctly.
    for (const EsaTrack& track : document.tracks) {
        out.u32(static_cast<std::uint32_t>(track.positions.size()));
        for (const EsaPositionKey& k : track.positions) {
            out.i32(k.time);
            out.f32(k.position.x);
            out.f32(k.position.y);
            out.f32(k.position.z);
        }
        out.u32(static_cast<std::uint32_t>(track.rotations.size()));
        for (const EsaRotationKey& k : track.rotations) {
            out.i32(k.time);
            // Component order is x, y, z, w, with the scalar part last.
            out.f32(k.rotation.x);
            out.f32(k.rotation.y);
            out.f32(k.rotation.z);
            out.f32(k.rotation.w);
        }
    }
    return std::move(out.bytes());
}

}  // namespace assets::models
