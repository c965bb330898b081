#pragma once

#include <array>
#include <cstdint>

// The version-20 archive container as it lies on disk, shared by the reader and our packer.
// Little-endian, unpadded. After the marker every block starts with the same seven bytes:
//   header CRC (u16, low half of the CRC-32 of the header from the type byte on), type (u8),
//   flags (u16), header size (u16); a block with kBlockHasData set is followed by its data, whose
//   size is the u32 right after those seven bytes.
// The archive header adds two reserved fields (u16, u32). A file header adds, in order: packed
// size (u32), unpacked size (u32), host system (u8), CRC-32 of the contents (u32), DOS time (u32),
// unpack version (u8), method (u8), name size (u16), attributes (u32), then the name, `\` between
// folders.
namespace media::archive {

inline constexpr std::array<std::uint8_t, 7> kMarker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

// Block types.
inline constexpr std::uint8_t kTypeArchive = 0x73;
inline constexpr std::uint8_t kTypeFile = 0x74;
inline constexpr std::uint8_t kTypeSubBlock = 0x77;
inline constexpr std::uint8_t kTypeEnd = 0x7B;

// Header sizes.
inline constexpr std::uint16_t kBlockHeaderBytes = 7;
inline constexpr std::uint16_t kArchiveHeaderBytes = 13;
inline constexpr std::uint16_t kFileHeaderBytes = 32;  // without the name
inline constexpr std::uint16_t kEndBlockBytes = 7;

// Flags of every block.
inline constexpr std::uint16_t kBlockHasData = 0x8000;
inline constexpr std::uint16_t kBlockSkipIfUnknown = 0x4000;
// Flags of the archive header.
inline constexpr std::uint16_t kArchiveSolid = 0x0008;
// Flags of a file header.
inline constexpr std::uint16_t kEntryEncrypted = 0x0004;
inline constexpr std::uint16_t kEntrySolid = 0x0010;
inline constexpr std::uint16_t kEntryWindow1MiB = 0x0080;
inline constexpr std::uint16_t kEntryFolder = 0x00E0;  // all window bits set

// File header values.
inline constexpr std::uint8_t kHostWin32 = 2;
inline constexpr std::uint8_t kMethodStored = 0x30;
inline constexpr std::uint8_t kMethodCompressed = 0x33;
inline constexpr std::uint8_t kMinUnpackVersion = 13;
inline constexpr std::uint8_t kUnpackVersion = 20;
inline constexpr std::uint32_t kAttributeFolder = 0x10;
inline constexpr std::uint32_t kAttributeFile = 0x20;
// The largest entry the reader unpacks (1 GiB); the packer makes none larger.
inline constexpr std::uint32_t kMaxEntryBytes = 1u << 30;

}  // namespace media::archive
