#include "media/crc32.hpp"

#include <array>

namespace media {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// tables[0] is the classic one-byte table; tables[k][b] is the CRC of byte b followed by k zero
// bytes, which lets sixteen input bytes be folded in with sixteen independent lookups.
constexpr std::size_t kSlices = 16;
using SliceTables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr SliceTables makeTables() {
    SliceTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t v = b;
        for (int round = 0; round < 8; ++round) {
            v = (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1;
        }
        t[0][b] = v;
    }
    for (std::size_t k = 1; k < kSlices; ++k) {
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
    const auto& t = kTables;
    while (length >= kSlices) {
        const std::uint32_t w0 = loadLittle32(data) ^ crc;
        const std::uint32_t w1 = loadLittle32(data + 4);
        const std::uint32_t w2 = loadLittle32(data + 8);
        const std::uint32_t w3 = loadLittle32(data + 12);
        crc = t[15][w0 & 0xFFu] ^ t[14][(w0 >> 8) & 0xFFu] ^ t[13][(w0 >> 16) & 0xFFu] ^ t[12][w0 >> 24] ^
              t[11][w1 & 0xFFu] ^ t[10][(w1 >> 8) & 0xFFu] ^ t[9][(w1 >> 16) & 0xFFu] ^ t[8][w1 >> 24] ^
              t[7][w2 & 0xFFu] ^ t[6][(w2 >> 8) & 0xFFu] ^ t[5][(w2 >> 16) & 0xFFu] ^ t[4][w2 >> 24] ^
              t[3][w3 & 0xFFu] ^ t[2][(w3 >> 8) & 0xFFu] ^ t[1][(w3 >> 16) & 0xFFu] ^ t[0][w3 >> 24];
        data += kSlices;
        length -= kSlices;
    }
    return crc32Bytewise(crc, data, length);
}

}  // namespace media
