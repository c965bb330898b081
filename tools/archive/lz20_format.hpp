#pragma once

#include <array>
#include <cstdint>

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

constexpr std::array<std::uint8_t, 28> kLengthBase = {0,  1,  2,  3,   4,   5,   6,   7,  8,  10,
                                                      12, 14, 16, 20,  24,  28,  32,  40, 48, 56,
                                                      64, 80, 96, 112, 128, 160, 192, 224};
constexpr std::array<std::uint8_t, 28> kLengthBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                      2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
constexpr std::array<std::uint32_t, 48> kDistanceBase = {
    0,      1,      2,      3,      4,      6,      8,      12,     16,     24,     32,     48,
    64,     96,     128,    192,    256,    384,    512,    768,    1024,   1536,   2048,   3072,
    4096,   6144,   8192,   12288,  16384,  24576,  32768,  49152,  65536,  98304,  131072, 196608,
    262144, 327680, 393216, 458752, 524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
constexpr std::array<std::uint8_t, 48> kDistanceBits = {
    0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
constexpr std::array<std::uint8_t, 8> kShortBase = {0, 4, 8, 16, 32, 64, 128, 192};
constexpr std::array<std::uint8_t, 8> kShortBits = {2, 2, 3, 4, 5, 6, 6, 6};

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
