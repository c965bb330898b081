#include "media/crc32.hpp"

#include <array>

namespace media {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// tables[0] is the classic one-byte table; tables[k][b] is the CRC of byte b followed by k zero
// bytes, which lets eight input bytes be folded in with eight independent lookups.
using SliceTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr SliceTables makeTables() {
    SliceTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t v = b;
        for (int round = 0; round < 8; ++round) {
            v = (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1;
        }
        t[0][b] = v;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            const std::uint32_t prev = t[k - 1][b];
            t[k][b] = t[0][prev & 0xFFu] ^ (prev >> 8);
        }
    }
    return t;
}

constexpr SliceTables kTables = makeTables();

std::uint32_t loadLittle32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t crc32Bytewise(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        crc = kTables[0][(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    while (length >= 8) {
        const std::uint32_t lo = loadLittle32(data) ^ crc;
        const std::uint32_t hi = loadLittle32(data + 4);
        crc = kTables[7][lo & 0xFFu] ^ kTables[6][(lo >> 8) & 0xFFu] ^ kTables[5][(lo >> 16) & 0xFFu] ^
              kTables[4][lo >> 24] ^ kTables[3][hi & 0xFFu] ^ kTables[2][(hi >> 8) & 0xFFu] ^
              kTables[1][(hi >> 16) & 0xFFu] ^ kTables[0][hi >> 24];
        data += 8;
        length -= 8;
    }
    return crc32Bytewise(crc, data, length);
}

}  // namespace media
