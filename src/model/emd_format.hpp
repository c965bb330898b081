#pragma once

#include <cstdint>
#include <string_view>

// The EMD mesh file as it lies on disk. The loader and the asset writer both follow this header,
// so the two can never disagree about a field. Every value is little-endian and unpadded; strings
// are NUL-terminated. In order:
//   header    magic, version, material count (only the low 16 bits count)
//   material  ambient, diffuse, specular (3 floats each), power, wrap u, wrap v, texture, light map
//   bones     count; per bone: name, parent index (-1 for a root)
//   objects   count; per object: name, vertices, face groups
//   vertex    position, weights (count; bone, weight, offset), normals (count; normal and one
//             offset per weight), coordinate lists (count; per list: count, then u v pairs)
//   group     material index (-1 for none), face count, three position indices per face, three
//             normal indices per face, set count, then per set three list entries per face
namespace model::emd {

inline constexpr std::string_view kMagic{"emd\0", 4};
inline constexpr std::uint16_t kVersion = 0x0300;
inline constexpr std::size_t kHeaderBytes = 4 + 2 + 4;

// Smallest sizes of the records, so a reader can refuse counts the bytes left could never hold.
inline constexpr std::uint64_t kMaterialBytes = 10 * 4 + 2 * 4 + 2;
inline constexpr std::uint64_t kBoneBytes = 1 + 4;
inline constexpr std::uint64_t kObjectBytes = 1 + 4 + 4;
inline constexpr std::uint64_t kVertexBytes = 3 * 4 + 3 * 4;
inline constexpr std::uint64_t kWeightBytes = 4 + 4 + 3 * 4;
inline constexpr std::uint64_t kNormalBytes = 3 * 4;  // plus one weight record per vertex weight
inline constexpr std::uint64_t kUvListBytes = 4;
inline constexpr std::uint64_t kUvBytes = 2 * 4;
inline constexpr std::uint64_t kGroupBytes = 4 + 4 + 4;
inline constexpr std::uint64_t kFaceBytes = 2 * 3 * 4;
inline constexpr std::uint64_t kUvIndexBytes = 4;

inline constexpr std::uint32_t kMaterialCountMask = 0xFFFFu;
inline constexpr std::int32_t kNoMaterial = -1;
inline constexpr std::int32_t kNoParent = -1;

}  // namespace model::emd
