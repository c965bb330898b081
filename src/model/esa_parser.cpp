#include "model/esa_parser.hpp"

#include <cstring>

#include "model/byte_reader.hpp"

namespace model {

namespace {

constexpr std::uint16_t kVersion = 0x0300;
constexpr std::uint64_t kPositionKeyBytes = 16;
constexpr std::uint64_t kRotationKeyBytes = 20;

bool parseInto(std::span<const std::uint8_t> image, std::size_t boneCount, ModelAnimation& out) {
    if (image.size() < 14 || std::memcmp(image.data(), "esa\0", 4) != 0) {
        return false;
    }
    ByteReader r(image);
    r.u32();
    if (r.u16() != kVersion) {
        return false;
    }
    out.duration = r.u32();
    out.keyInterval = r.u32();
    // Every track holds at least two keys of each kind.
    if (out.keyInterval == 0 || !r.canHold(boneCount, 2 * 4 + 2 * (kPositionKeyBytes + kRotationKeyBytes))) {
        return false;
    }
    out.tracks.resize(boneCount);
    for (BoneTrack& t : out.tracks) {
        const std::uint32_t positions = r.u32();
        if (positions < 2 || !r.canHold(positions, kPositionKeyBytes)) {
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
        if (rotations < 2 || !r.canHold(rotations, kRotationKeyBytes)) {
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
