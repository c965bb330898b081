/*
 * Decodes an ESA motion image into a ModelAnimation in one forward pass. parseInto writes into the
 * result while it reads and may stop halfway; parseEsa empties the result before and after such a
 * failure, so the caller gets a whole animation or a blank one.
 */
#include "model/esa_parser.hpp"

#include "model/esa_format.hpp"
#include "platform/byte_io.hpp"

namespace model {

namespace {

using platform::ByteReader;
using namespace esa;

bool parseInto(std::span<const std::uint8_t> image, std::size_t boneCount, ModelAnimation& out) {
    ByteReader r(image);
    if (image.size() < kHeaderBytes || !r.expect(kMagic) || r.u16() != kVersion) {
        return false;
    }
    out.duration = r.u32();
    out.keyInterval = r.u32();
    // Checked before the resize, so a short image cannot ask for a large allocation: a track takes
    // at least 2 * 4 + 2 * (16 + 20) = 80 bytes. A zero interval would be a divisor in
    // Model::poseBones.
    if (out.keyInterval == 0 || !r.canHold(boneCount, kMinTrackBytes)) {
        return false;
    }
    out.tracks.resize(boneCount);
    for (BoneTrack& t : out.tracks) {
        const std::uint32_t positions = r.u32();
        // Model::poseBones works on pairs of neighbouring keys and computes size - 2 unsigned,
        // which would wrap round for a single key.
        if (positions < kMinKeys || !r.canHold(positions, kPositionKeyBytes)) {
            return false;
        }
        t.positionKeys.resize(positions);
        for (PositionKey& k : t.positionKeys) {
            k.time = r.i32();
            k.x = r.f32();
            k.y = r.f32();
            k.z = r.f32();
        }
        const std::uint32_t rotations = r.u32();
        if (rotations < kMinKeys || !r.canHold(rotations, kRotationKeyBytes)) {
            return false;
        }
        t.rotationKeys.resize(rotations);
        for (RotationKey& k : t.rotationKeys) {
            k.time = r.i32();
            k.x = r.f32();
            k.y = r.f32();
            k.z = r.f32();
            k.w = r.f32();
        }
        if (!r.ok()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseEsa(std::span<const std::uint8_t> image, std::size_t boneCount, ModelAnimation& out) {
    out = ModelAnimation{};
    if (!parseInto(image, boneCount, out)) {
        out = ModelAnimation{};
        return false;
    }
    return true;
}

}  // namespace model
