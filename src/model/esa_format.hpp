#pragma once

#include <cstdint>
#include <string_view>

// The ESA motion file as it lies on disk, shared by the loader and the asset writer. Little-endian,
// unpadded: magic, version, duration and key interval (milliseconds), then per bone of the mesh, in
// bone order, its position keys (count; time, x, y, z) and its rotation keys (count; time, x, y,
// z, w). The file names no bone count: the mesh it animates gives it.
namespace model::esa {

inline constexpr std::string_view kMagic{"esa\0", 4};
inline constexpr std::uint16_t kVersion = 0x0300;
inline constexpr std::size_t kHeaderBytes = 4 + 2 + 4 + 4;

inline constexpr std::uint64_t kPositionKeyBytes = 4 + 3 * 4;
inline constexpr std::uint64_t kRotationKeyBytes = 4 + 4 * 4;
inline constexpr std::uint64_t kCountBytes = 4;

// Interpolation needs a key on each side of every time, so each track holds at least two of each.
inline constexpr std::uint32_t kMinKeys = 2;
inline constexpr std::uint64_t kMinTrackBytes =
    2 * kCountBytes + kMinKeys * (kPositionKeyBytes + kRotationKeyBytes);

}  // namespace model::esa
