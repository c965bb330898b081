/*
 * Builds a complete archive in memory: a marker, an archive header, one header plus packed bytes
 * per entry, and an optional end block. Work runs in two stages, so entries prepared earlier can
 * be written without packing them again: preparing checks the data, takes its CRC and packs it,
 * and writing only lays out bytes. Each header is appended with a zero CRC field and sealed once
 * its last field is in place.
 */
#include "rar_packer.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "media/archive_format.hpp"
#include "media/crc32.hpp"
#include "platform/byte_io.hpp"

namespace packer {

namespace {

using namespace media::archive;
using platform::ByteWriter;

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    return media::crc32Of(bytes.data(), bytes.size());
}

// The header CRC field holds the low 16 bits of the CRC-32 of the header from the type byte on.
void sealHeader(ByteWriter& out, std::size_t headerStart) {
    // The header is taken to run from `headerStart` to the end of `out`, so sealing must come
    // before any packed data is appended. Skipping 2 bytes leaves the CRC field itself out of the
    // sum.
    const std::span<const std::uint8_t> header =
        std::span<const std::uint8_t>(out.bytes()).subspan(headerStart);
    out.patchU16(headerStart, static_cast<std::uint16_t>(crc32Of(header.subspan(2)) & 0xFFFF));
}

void writeArchiveHeader(ByteWriter& out) {
    const std::size_t start = out.size();
    out.u16(0);
    out.u8(kTypeArchive);
    out.u16(0);  // flags: not solid, no comment, no lock
    // The size counts the CRC field too: 2+1+2+2+2+4 = 13 bytes are written here, and a changed
    // field must change the constant with it.
    out.u16(kArchiveHeaderBytes);
    out.u16(0);  // reserved
    out.u32(0);  // reserved
    sealHeader(out, start);
}

void writeEntry(ByteWriter& out, const PreparedEntry& entry, const PackOptions& options) {
    // The 16-bit header size covers the 32 fixed bytes and the name, hence 65535 - 32 = 65503.
    // This check keeps the casts of both sizes below from truncating.
    if (entry.name.empty() || entry.name.size() > 0xFFFF - kFileHeaderBytes) {
        throw std::length_error("archive entry name must hold 1 to 65503 bytes: \"" + entry.name + "\"");
    }
    if (entry.packed.size() > 0xFFFFFFFFu) {
        throw std::length_error("packed entry larger than 4 GiB: " + entry.name);
    }
    const std::size_t start = out.size();
    out.u16(0);
    out.u8(kTypeFile);
    out.u16(kBlockHasData | (entry.folder ? kEntryFolder : kEntryWindow1MiB));
    out.u16(static_cast<std::uint16_t>(kFileHeaderBytes + entry.name.size()));
    out.u32(static_cast<std::uint32_t>(entry.packed.size()));
    out.u32(entry.unpackedSize);
    out.u8(kHostWin32);
    out.u32(entry.crc);
    out.u32(options.dosTime);
    out.u8(kUnpackVersion);
    out.u8(entry.method);
    out.u16(static_cast<std::uint16_t>(entry.name.size()));
    out.u32(entry.folder ? kAttributeFolder : kAttributeFile);
    out.raw(entry.name);
    sealHeader(out, start);
    // Comes after sealing, so the header CRC does not cover the packed bytes; `entry.crc` covers
    // the unpacked ones.
    out.raw(entry.packed);
}

void writeEndBlock(ByteWriter& out) {
    const std::size_t start = out.size();
    out.u16(0);
    out.u8(kTypeEnd);
    out.u16(kBlockSkipIfUnknown);  // readers that do not know the block may skip it
    out.u16(kEndBlockBytes);
    sealHeader(out, start);
}

}  // namespace

PreparedEntry prepareEntry(const PackEntry& entry, PackMethod method) {
    if (entry.data.size() > media::archive::kMaxEntryBytes) {
        throw std::length_error("archive entry larger than 1 GiB, which the reader refuses: " + entry.name);
    }
    if (entry.folder && !entry.data.empty()) {
        throw std::invalid_argument("folder entry with data: " + entry.name);
    }
    PreparedEntry prepared;
    prepared.name = entry.name;
    prepared.folder = entry.folder;
    prepared.unpackedSize = static_cast<std::uint32_t>(entry.data.size());
    // Folders leave before packing, with CRC and sizes 0, because `compress20` emits a table even
    // for empty input.
    if (entry.folder) {
        prepared.method = kMethodStored;
        return prepared;
    }
    prepared.crc = crc32Of(entry.data);
    if (method == PackMethod::Stored) {
        prepared.method = kMethodStored;
        prepared.packed = entry.data;
    } else {
        prepared.method = kMethodCompressed;
        prepared.packed = compress20(entry.data);
    }
    return prepared;
}

std::vector<std::uint8_t> writeArchive(const std::vector<PreparedEntry>& entries,
                                       const PackOptions& options) {
    ByteWriter out;
    out.raw(kMarker);
    writeArchiveHeader(out);
    for (const PreparedEntry& entry : entries) {
        writeEntry(out, entry, options);
    }
    if (options.endBlock) {
        writeEndBlock(out);
    }
    return std::move(out.bytes());
}

std::vector<std::uint8_t> packArchive(const std::vector<PackEntry>& entries, const PackOptions& options) {
    std::vector<PreparedEntry> prepared;
    prepared.reserve(entries.size());
    // Every entry is packed before the first archive byte is written, so all packed data is in
    // memory at once.
    for (const PackEntry& entry : entries) {
        prepared.push_back(prepareEntry(entry, options.method));
    }
    return writeArchive(prepared, options);
}

}  // namespace packer
