#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace packer {

// One entry to pack: `name` uses `\` between folders, as the archive stores it.
struct PackEntry {
    std::string name;
    bool folder = false;
    std::vector<std::uint8_t> data;
};

enum class PackMethod { Stored, Compressed };

struct PackOptions {
    PackMethod method = PackMethod::Compressed;
    bool endBlock = false;               // write the 7-byte end block after the last entry
    std::uint32_t dosTime = 0x5A6B4000;  // one fixed time for every entry: reproducible bytes
};

// An entry as the container stores it, its packed bytes already made.
struct PreparedEntry {
    std::string name;
    bool folder = false;
    std::uint8_t method = 0x30;  // 0x30 stored, 0x33 compressed
    std::uint32_t unpackedSize = 0;
    std::uint32_t crc = 0;  // CRC-32 of the unpacked bytes
    std::vector<std::uint8_t> packed;
};

// Packs one entry with `method` (folders are always stored). Throws like packArchive.
PreparedEntry prepareEntry(const PackEntry& entry, PackMethod method);

// Writes marker, archive header and the prepared entries in the order given, with the end block
// when `options.endBlock` is set (`options.method` plays no part here).
std::vector<std::uint8_t> writeArchive(const std::vector<PreparedEntry>& entries, const PackOptions& options);

// Writes a complete archive: marker, archive header, then the entries in the order given.
// Throws std::length_error / std::invalid_argument for an entry the format cannot hold (empty
// name, name over 65503 bytes, more than the 1 GiB the reader unpacks, a folder with data).
std::vector<std::uint8_t> packArchive(const std::vector<PackEntry>& entries, const PackOptions& options);

// The raw version-20 compressed stream of `data` (what follows a file header with method 0x33).
// Throws std::length_error beyond 4 GiB.
std::vector<std::uint8_t> compress20(std::span<const std::uint8_t> data);

// A file or folder found under a folder, its bytes not read yet.
struct SourceEntry {
    std::string name;  // `\` between folders
    bool folder = false;
    std::filesystem::path path;
    std::uintmax_t size = 0;  // as the folder listing saw it
};

// Every file and folder under `dir`, sorted by name, as `collectDirectory` takes them, without
// reading any file.
std::vector<SourceEntry> listDirectory(const std::filesystem::path& dir,
                                       std::vector<std::filesystem::path>* skipped);

// The bytes of a listed file; throws std::length_error when it holds more than `limit` bytes
// (without reading more than that) and std::runtime_error when it cannot be read.
std::vector<std::uint8_t> readSource(const SourceEntry& entry, std::uintmax_t limit);

// Every file and folder under `dir`, names relative to it with `\` separators, sorted by name,
// so the same tree gives the same archive on every machine. Only regular files and folders are
// taken; links are never followed. Throws std::runtime_error when something cannot be read or a
// file name holds a `\`.
std::vector<PackEntry> collectDirectory(const std::filesystem::path& dir);

// The same, and every path left out (links, devices, sockets) is added to `skipped` when given.
std::vector<PackEntry> collectDirectory(const std::filesystem::path& dir,
                                        std::vector<std::filesystem::path>* skipped);

}  // namespace packer
