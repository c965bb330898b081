#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/resources.hpp"

namespace media {

class ArchivePrefetch;

// One file or folder block of an archive, as the block walk sees it.
struct ArchiveEntryInfo {
    std::string name;  // as stored, `\` between folders, cut to 259 bytes
    std::uint16_t flags = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t unpackedSize = 0;
    std::uint8_t hostSystem = 0;
    std::uint32_t crc = 0;
    std::uint32_t fileTime = 0;
    std::uint8_t unpackVersion = 0;
    std::uint8_t method = 0;
    std::uint32_t attributes = 0;
    std::uint32_t headerOffset = 0;  // block start within the archive
    std::uint32_t dataOffset = 0;    // first packed byte within the archive
};

// The reader for an archive held in memory. Not re-entrant: one extraction at a time, as the
// loaders use it.
class MediaArchive {
  public:
    // Finds the first entry whose name matches `path` ("Meshes/Crow.emd", "Digits\\digit_0.jpg"),
    // unpacks it and checks its CRC-32. On success `out` holds exactly the entry's bytes, `size`
    // their count, and the result is 1. On failure `out` is empty, `size` is 0 and the result is 0.
    // `password` is consulted only for encrypted entries; it may be null.
    int extract(std::vector<std::uint8_t>& out, std::uint32_t& size, std::string_view path,
                ResourceView& view, const char* password);

    // Starts unpacking the entries of `view` ahead on worker threads, holding at most about
    // `budgetBytes` of them; extract takes them from there with the same result. endPrefetch stops
    // the workers and drops what nobody asked for. An archive that is solid is not prefetched.
    void beginPrefetch(const ResourceView& view, std::size_t budgetBytes);
    void endPrefetch();

    MediaArchive();
    ~MediaArchive();
    MediaArchive(const MediaArchive&) = delete;
    MediaArchive& operator=(const MediaArchive&) = delete;

  private:
    std::unique_ptr<ArchivePrefetch> prefetch_;
};

// The one reader the loaders share.
MediaArchive& mediaArchive();

// Names compare with `\` and `/` both read as `_` and ASCII letters without regard to case.
bool entryNameMatches(std::string_view entryName, std::string_view path);

// Whether the archive is solid (each entry carries its predecessor's state); false for bytes that
// are no archive.
bool readArchiveSolid(const ResourceView& view, bool& solid);

// Every file and folder block up to the end of the archive or its first sub-block, for listings.
// An unrecognised marker or truncated archive header gives an empty list.
std::vector<ArchiveEntryInfo> listEntries(const ResourceView& view);

// The same, and whether the walk reached the archive's end, its end block or its first
// sub-block: `problem` says why not (a header cut short, a block that runs past the end or is no
// block); the entries before it are kept.
struct ArchiveListing {
    std::vector<ArchiveEntryInfo> entries;
    std::string problem;
    bool complete() const { return problem.empty(); }
};
ArchiveListing listArchive(const ResourceView& view);

}  // namespace media
