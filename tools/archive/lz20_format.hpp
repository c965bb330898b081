#pragma once

#include <array>
#include <cstdint>

#include "media/lz20_tables.hpp"

// The symbol alphabets and value tables of the version-20 LZ stream, seen from the writer.
namespace packer::lz20 {

constexpr unsigned kMaxCodeBits = 15;

constexpr unsigned kLiteralCount = 298;  // LD: literals, repeats, short matches, new table, lengths
constexpr unsigned kDistanceCount = 48;  // DD
constexpr unsigned kRepeatCount = 28;    // RD: lengths of matches at an old distance
constexpr unsigned kTableSize = kLiteralCount + kDistanceCount + kRepeatCount;  // 374
constexpr unsigned kLengthCodeCount = 19;                                       // BD

constexpr unsigned kSymRepeatLast = 256;     // last length at the last distance
constexpr unsigned kSymOldDistance = 257;    // 257..260: old distance 1..4 (most recent first)
constexpr unsigned kSymShortDistance = 261;  // 261..268: length 2, distances 1..256
constexpr unsigned kSymNewTable = 269;
constexpr unsigned kSymMatch = 270;  // 270..297: length slot of a new-distance match

constexpr unsigned kWindowSize = 1u << 20;
constexpr std::uint32_t kMaxDistance = kWindowSize - 1;

using media::lz20::kDistanceBase;
using media::lz20::kDistanceBits;
using media::lz20::kLengthBase;
using media::lz20::kLengthBits;
using media::lz20::kShortBase;
using media::lz20::kShortBits;

constexpr std::uint32_t kMaxShortDistance = 256;

// Length values (0..255) map to one of the 28 length slots.
constexpr std::array<std::uint8_t, 256> makeLengthSlots() {
    std::array<std::uint8_t, 256> slots{};
    for (unsigned slot = 0; slot < 28; ++slot) {
        for (unsigned v = kLengthBase[slot]; v < kLengthBase[slot] + (1u << kLengthBits[slot]); ++v) {
            slots[v] = static_cast<std::uint8_t>(slot);
        }
    }
    return slots;
}
inline constexpr std::array<std::uint8_t, 256> kLengthSlot = makeLengthSlots();

// Distance slot of a distance value (distance - 1).
constexpr unsigned distanceSlot(std::uint32_t value) {
    unsigned lo = 0;
    unsigned hi = kDistanceCount - 1;
    while (lo < hi) {
        const unsigned mid = (lo + hi + 1) / 2;
        if (kDistanceBase[mid] <= value) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

constexpr unsigned shortSlot(std::uint32_t value) {
    unsigned slot = 0;
    while (slot + 1 < kShortBase.size() && kShortBase[slot + 1] <= value) {
        ++slot;
    }
    return slot;
}

// The decoder lengthens far matches because short ones never pay there: what it adds to the
// coded length of a new-distance match, and of a match at an old distance.
constexpr unsigned matchLengthBonus(std::uint32_t distance) {
    return (distance >= 0x2000 ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}
constexpr unsigned repeatLengthBonus(std::uint32_t distance) {
    return (distance >= 0x101 ? 1u : 0u) + matchLengthBonus(distance);
}

constexpr unsigned kMinMatch = 3;   // coded length 0 of a new-distance match
constexpr unsigned kMinRepeat = 2;  // coded length 0 of an old-distance match

constexpr unsigned minMatchLength(std::uint32_t distance) {
    return kMinMatch + matchLengthBonus(distance);
}
constexpr unsigned maxMatchLength(std::uint32_t distance) {
    return minMatchLength(distance) + 255;
}
constexpr unsigned minRepeatLength(std::uint32_t distance) {
    return kMinRepeat + repeatLengthBonus(distance);
}
constexpr unsigned maxRepeatLength(std::uint32_t distance) {
    return minRepeatLength(distance) + 255;
}

constexpr unsigned kLongestMatch = 260;

}  // namespace packer::lz20
