#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// The reflected CRC-32 with polynomial 0xEDB88320 (zlib's and IEEE 802.3's). `crc` is the running
// value: start with 0xFFFFFFFF and complement the final value to get the check value an archive
// entry records.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

// The same function one table step per byte; the reference the fast path must agree with.
std::uint32_t crc32Bytewise(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

// The check value of a whole buffer: ~crc32(0xFFFFFFFF, data, length).
inline std::uint32_t crc32Of(const std::uint8_t* data, std::size_t length) {
    return ~crc32(0xFFFFFFFFu, data, length);
}

}  // namespace media
