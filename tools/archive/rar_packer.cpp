#include "rar_packer.hpp"

#include <array>
#include <stdexcept>

#include "media/crc32.hpp"

namespace packer {

namespace {

constexpr std::array<std::uint8_t, 7> kMarker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

constexpr std::uint8_t kArchiveHeaderType = 0x73;
constexpr std::uint8_t kFileHeaderType = 0x74;
constexpr std::uint8_t kEndBlockType = 0x7B;

constexpr std::uint16_t kDataFollows = 0x8000;
constexpr std::uint16_t kWindow1MiB = 0x0080;
constexpr std::uint16_t kFolderBits = 0x00E0;
constexpr std::uint16_t kEndBlockFlags = 0x4000;  // readers that do not know the block may skip it

constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kUnpackVersion = 20;
constexpr std::uint8_t kMethodStored = 0x30;
constexpr std::uint8_t kMethodCompressed = 0x33;
constexpr std::uint32_t kAttributeFile = 0x20;
constexpr std::uint32_t kAttributeFolder = 0x10;

constexpr std::size_t kFileHeaderFixed = 32;

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    return media::crc32Of(bytes.data(), bytes.size());
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The header CRC field holds the low 16 bits of the CRC-32 of `covered` bytes from the type byte on.
void sealHeader(std::vector<std::uint8_t>& out, std::size_t headerStart, std::size_t covered) {
    const std::uint32_t crc =
        crc32Of(std::span<const std::uint8_t>(out).subspan(headerStart + 2, covered)) & 0xFFFF;
    out[headerStart] = static_cast<std::uint8_t>(crc);
    out[headerStart + 1] = static_cast<std::uint8_t>(crc >> 8);
}

void writeArchiveHeader(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    put16(out, 0);
    out.push_back(kArchiveHeaderType);
    put16(out, 0);   // flags: not solid, no comment, no lock
    put16(out, 13);  // header size
    put16(out, 0);   // reserved
    put32(out, 0);   // reserved
    sealHeader(out, start, 11);
}

void writeEntry(std::vector<std::uint8_t>& out, const PreparedEntry& entry, const PackOptions& options) {
    if (entry.name.empty() || entry.name.size() > 0xFFFF - kFileHeaderFixed) {
        throw std::length_error("archive entry name must hold 1 to 65503 bytes: \"" + entry.name + "\"");
    }
    if (entry.packed.size() > 0xFFFFFFFFu) {
        throw std::length_error("packed entry larger than 4 GiB: " + entry.name);
    }
    const std::size_t start = out.size();
    put16(out, 0);
    out.push_back(kFileHeaderType);
    put16(out, kDataFollows | (entry.folder ? kFolderBits : kWindow1MiB));
    put16(out, static_cast<std::uint32_t>(kFileHeaderFixed + entry.name.size()));
    put32(out, static_cast<std::uint32_t>(entry.packed.size()));
    put32(out, entry.unpackedSize);
    out.push_back(kHostWin32);
    put32(out, entry.crc);
    put32(out, options.dosTime);
    out.push_back(kUnpackVersion);
    out.push_back(entry.method);
    put16(out, static_cast<std::uint32_t>(entry.name.size()));
    put32(out, entry.folder ? kAttributeFolder : kAttributeFile);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    sealHeader(out, start, out.size() - start - 2);
    out.insert(out.end(), entry.packed.begin(), entry.packed.end());
}

void writeEndBlock(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    put16(out, 0);
    out.push_back(kEndBlockType);
    put16(out, kEndBlockFlags);
    put16(out, 7);
    sealHeader(out, start, 5);
}

}  // namespace

PreparedEntry prepareEntry(const PackEntry& entry, PackMethod method) {
    if (entry.data.size() > 0xFFFFFFFFu) {
        throw std::length_error("archive entry larger than 4 GiB: " + entry.name);
    }
    if (entry.folder && !entry.data.empty()) {
        throw std::invalid_argument("folder entry with data: " + entry.name);
    }
    PreparedEntry prepared;
    prepared.name = entry.name;
    prepared.folder = entry.folder;
    prepared.unpackedSize = static_cast<std::uint32_t>(entry.data.size());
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
    std::vector<std::uint8_t> out(kMarker.begin(), kMarker.end());
    writeArchiveHeader(out);
    for (const PreparedEntry& entry : entries) {
        writeEntry(out, entry, options);
    }
    if (options.endBlock) {
        writeEndBlock(out);
    }
    return out;
}

std::vector<std::uint8_t> packArchive(const std::vector<PackEntry>& entries, const PackOptions& options) {
    std::vector<PreparedEntry> prepared;
    prepared.reserve(entries.size());
    for (const PackEntry& entry : entries) {
        prepared.push_back(prepareEntry(entry, options.method));
    }
    return writeArchive(prepared, options);
}

}  // namespace packer
