/*
 * Checks that a TGA buffer is long enough for the pixels its header announces, without decoding
 * them. Uncompressed data needs one size comparison; run-length data has to be walked packet by
 * packet.
 */
#include <cstdint>

#include "platform/image/decode.hpp"

namespace image {
namespace {

constexpr std::size_t kHeaderSize = 18;

// Little-endian: bytes 0x40, 0x01 give 320.
std::uint32_t word(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

// The pixel data of a run-length coded picture: packets until every pixel is covered.
bool runLengthDataComplete(const std::uint8_t* bytes, std::size_t size, std::size_t at, std::uint64_t pixels,
                           std::size_t pixelBytes) {
    while (pixels > 0) {
        if (at >= size) {
            return false;
        }
        const std::uint8_t packet = bytes[at++];
        // The low seven bits hold the count less one, the top bit a repeat. With 3-byte pixels,
        // 0x83 covers four pixels with 3 bytes, 0x03 with 12.
        const std::uint64_t count = (packet & 0x7Fu) + 1u;
        const std::uint64_t dataBytes = (packet & 0x80u) != 0 ? pixelBytes : count * pixelBytes;
        if (dataBytes > size - at) {
            return false;
        }
        at += static_cast<std::size_t>(dataBytes);
        // A last packet may cover more than is left; plain subtraction would wrap around.
        pixels = count >= pixels ? 0 : pixels - count;
    }
    return true;
}

}  // namespace

bool tgaComplete(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < kHeaderSize) {
        return false;
    }
    const std::uint32_t type = bytes[2];
    // Bits round up to whole bytes, so 15-bit entries take 2.
    const std::size_t mapEntryBytes = (std::size_t{bytes[7]} + 7) / 8;
    const std::size_t mapBytes = bytes[1] != 0 ? word(bytes + 5) * mapEntryBytes : 0;
    const std::uint64_t pixels = std::uint64_t{word(bytes + 12)} * word(bytes + 14);
    const std::size_t pixelBytes = (std::size_t{bytes[16]} + 7) / 8;
    const std::size_t dataStart = kHeaderSize + bytes[0] + mapBytes;
    if (dataStart > size || pixelBytes == 0) {
        return false;
    }
    if (type == 9 || type == 10 || type == 11) {
        return runLengthDataComplete(bytes, size, dataStart, pixels, pixelBytes);
    }
    return pixels * pixelBytes <= size - dataStart;
}

}  // namespace image
