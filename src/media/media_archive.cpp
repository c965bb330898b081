#include "media/media_archive.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "media/archive_format.hpp"
#include "media/archive_prefetch.hpp"
#include "media/crc32.hpp"
#include "media/unpacker20.hpp"
#include "platform/byte_io.hpp"

namespace media {
namespace {

using namespace archive;

constexpr std::uint32_t kBlockReadBytes = kFileHeaderBytes;
constexpr std::uint32_t kMaxNameBytes = 259;
constexpr std::uint32_t kMaxPasswordBytes = 127;
constexpr std::uint8_t kMaxUnpackVersion = kUnpackVersion;

// Header sizes are only claims. No entry may ask for more than 1 GiB, nor for more than its data
// can give: a stored entry its packed size, a compressed one 260 bytes per packed bit (every code
// takes at least one bit and yields at most 260 bytes; a few bytes of slack for a last code that
// runs into the padding).
constexpr std::uint32_t kMaxEntrySize = kMaxEntryBytes;
constexpr std::uint64_t kMaxBytesPerPackedByte = 260 * 8;
constexpr std::uint64_t kPackedSlackBytes = 4;

// Reads n bytes at the view's offset and advances it; a read of nothing, or one that would run
// past the end, copies nothing and leaves the offset where it was.
bool readBytes(ResourceView& view, std::uint8_t* dst, std::uint32_t n) {
    if (n == 0 || view.data == nullptr || static_cast<std::uint64_t>(view.offset) + n > view.size) {
        return false;
    }
    std::memcpy(dst, view.data + view.offset, n);
    view.offset += n;
    return true;
}

void moveTo(ResourceView& view, std::uint64_t position) {
    view.offset = static_cast<std::uint32_t>(std::min<std::uint64_t>(position, view.size));
}

// Checks the marker and reads the archive header; the view is left at the first block.
bool openArchive(ResourceView& view, bool& solid) {
    view.offset = 0;
    std::array<std::uint8_t, kMarker.size()> marker{};
    if (!readBytes(view, marker.data(), static_cast<std::uint32_t>(marker.size())) || marker != kMarker) {
        return false;
    }
    std::array<std::uint8_t, kArchiveHeaderBytes> header{};
    if (!readBytes(view, header.data(), kArchiveHeaderBytes)) {
        return false;
    }
    platform::ByteReader r(header);
    r.skip(3);  // header CRC, type
    solid = (r.u16() & kArchiveSolid) != 0;
    moveTo(view, kMarker.size() + static_cast<std::uint64_t>(r.u16()));
    return true;
}

struct Block {
    ArchiveEntryInfo info;
    std::uint64_t next = 0;  // where the block after this one starts
};

// End: the archive's last byte or its end block was reached; Cut: a block is cut short or
// cannot be a block at all, so whatever follows is lost.
enum class Walk { End, Cut, File, SubBlock };

// Whether the bytes from `start` on, too few for a file header, are a whole end block.
bool endBlockAt(const ResourceView& view, std::uint32_t start) {
    const std::uint32_t left = view.size - start;
    if (left < kEndBlockBytes) {
        return false;
    }
    platform::ByteReader r(std::span<const std::uint8_t>(view.data + start, kEndBlockBytes));
    r.skip(2);
    const std::uint8_t type = r.u8();
    r.skip(2);
    const std::uint16_t headerSize = r.u16();
    return type == kTypeEnd && headerSize >= kBlockHeaderBytes && headerSize <= left;
}

Walk nextBlock(ResourceView& view, Block& block) {
    for (;;) {
        const std::uint32_t start = view.offset;
        std::array<std::uint8_t, kBlockReadBytes> h{};
        if (!readBytes(view, h.data(), kBlockReadBytes)) {
            return start >= view.size || endBlockAt(view, start) ? Walk::End : Walk::Cut;
        }
        platform::ByteReader r(h);
        r.skip(2);  // header CRC
        const std::uint8_t type = r.u8();
        const std::uint16_t flags = r.u16();
        const std::uint16_t headerSize = r.u16();
        if (headerSize < kBlockHeaderBytes) {
            view.offset = start;
            return Walk::Cut;
        }
        const std::uint32_t dataSize = r.u32();
        // In 64 bits a huge data size cannot wrap round to a position at or before the start.
        const std::uint64_t next =
            static_cast<std::uint64_t>(start) + headerSize + ((flags & kBlockHasData) ? dataSize : 0u);
        if (type == kTypeFile) {
            ArchiveEntryInfo& e = block.info;
            e.flags = flags;
            e.packedSize = dataSize;
            e.unpackedSize = r.u32();
            e.hostSystem = r.u8();
            e.crc = r.u32();
            e.fileTime = r.u32();
            e.unpackVersion = r.u8();
            e.method = r.u8();
            const std::uint16_t storedNameBytes = r.u16();
            e.attributes = r.u32();
            e.headerOffset = start;
            e.dataOffset = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(static_cast<std::uint64_t>(start) + headerSize, view.size));
            const std::uint32_t nameBytes = std::min<std::uint32_t>(storedNameBytes, kMaxNameBytes);
            std::array<std::uint8_t, kMaxNameBytes> name{};
            if (nameBytes > 0 && !readBytes(view, name.data(), nameBytes)) {
                view.offset = start;
                return Walk::Cut;  // the name runs past the archive
            }
            e.name.assign(reinterpret_cast<const char*>(name.data()), nameBytes);
            block.next = next;
            return Walk::File;
        }
        if (type == kTypeSubBlock) {
            view.offset = start;
            return Walk::SubBlock;
        }
        if (type == kTypeEnd) {
            return Walk::End;
        }
        if (next >= view.size) {
            if (next == view.size) {
                return Walk::End;
            }
            view.offset = start;
            return Walk::Cut;
        }
        view.offset = static_cast<std::uint32_t>(next);
    }
}

// Overwrites secret bytes in a way the optimiser keeps.
void wipe(std::span<char> bytes) {
    volatile char* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        p[i] = 0;
    }
}

struct Extraction {
    ResourceView& view;
    std::string_view path;
    bool solidArchive = false;
    std::unique_ptr<Unpacker20> unpacker;  // made with its window on the first compressed entry
    std::vector<std::uint8_t>& out;
    std::uint32_t produced = 0;

    // Unpacks one entry: into `out` when it is the requested one, otherwise only to carry a
    // solid archive's state on to the next entry.
    bool unpack(const ArchiveEntryInfo& e, bool requested) {
        if (e.unpackVersion < kMinUnpackVersion || e.unpackVersion > kMaxUnpackVersion) {
            return false;
        }
        if (e.flags & kEntryEncrypted) {
            return false;  // no cipher: an encrypted entry cannot be read, nor a solid state carried past it
        }
        if (static_cast<std::uint64_t>(e.dataOffset) + e.packedSize > view.size) {
            return false;
        }
        // Checked before anything is allocated for the entry.
        const bool stored = e.method == kMethodStored;
        const std::uint64_t mostPossible =
            stored ? e.packedSize : (e.packedSize + kPackedSlackBytes) * kMaxBytesPerPackedByte;
        if (e.unpackedSize > kMaxEntrySize || e.unpackedSize > mostPossible) {
            return false;
        }
        const std::span<const std::uint8_t> packed(view.data + e.dataOffset, e.packedSize);

        // The claimed size is only a bound: the output grows as bytes really come.
        if (requested) {
            std::vector<std::uint8_t>().swap(out);
            produced = 0;
        }
        if (stored) {
            if (requested) {
                const std::uint32_t n = std::min(e.unpackedSize, e.packedSize);
                out.assign(packed.begin(), packed.begin() + n);
                produced = n;
            }
        } else {
            if (!unpacker) {
                unpacker = std::make_unique<Unpacker20>();
            }
            std::uint32_t made = 0;
            if (!unpacker->decompress(packed, e.unpackedSize, requested ? &out : nullptr, made,
                                      (e.flags & kEntrySolid) != 0)) {
                return false;
            }
            if (requested) {
                produced = made;
            }
        }
        if (requested) {
            // A short entry is as wrong as a changed one, even where the CRC of the zero-filled
            // rest happens to agree.
            if (produced != e.unpackedSize || crc32Of(out.data(), out.size()) != e.crc) {
                return false;
            }
        }
        return true;
    }

    bool run() {
        if (!openArchive(view, solidArchive)) {
            return false;
        }
        Block block;
        while (nextBlock(view, block) == Walk::File) {
            const bool requested = entryNameMatches(block.info.name, path);
            if ((requested || solidArchive) && !unpack(block.info, requested)) {
                return false;
            }
            moveTo(view, block.next);
            if (requested) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

MediaArchive::MediaArchive() = default;
MediaArchive::~MediaArchive() = default;

void MediaArchive::beginPrefetch(const ResourceView& view, std::size_t budgetBytes) {
    prefetch_.reset();
    prefetch_ = std::make_unique<ArchivePrefetch>(view, budgetBytes);
    if (!prefetch_->active()) {
        prefetch_.reset();
    }
}

void MediaArchive::endPrefetch() {
    prefetch_.reset();
}

int MediaArchive::extract(std::vector<std::uint8_t>& out, std::uint32_t& size, std::string_view path,
                          ResourceView& view, const char* password) {
    if (prefetch_ && prefetch_->covers(view)) {
        int result = 0;
        std::vector<std::uint8_t> taken;
        std::uint32_t takenSize = 0;
        if (prefetch_->take(path.substr(0, kMaxNameBytes), taken, takenSize, result)) {
            out = std::move(taken);
            size = takenSize;
            return result;
        }
    }
    // Assigning `{}` would keep the capacity; a failed call must leave nothing allocated.
    std::vector<std::uint8_t>().swap(out);
    size = 0;
    std::array<char, kMaxPasswordBytes + 1> passwordCopy{};
    if (password != nullptr) {
        std::strncpy(passwordCopy.data(), password, kMaxPasswordBytes);
    }

    bool ok = false;
    try {
        Extraction extraction{view, path.substr(0, kMaxNameBytes), false, nullptr, out};
        ok = extraction.run();
        size = extraction.produced;
    } catch (const std::bad_alloc&) {
        ok = false;
    }

    wipe(passwordCopy);
    if (!ok) {
        std::vector<std::uint8_t>().swap(out);
        size = 0;
        return 0;
    }
    return 1;
}

bool readArchiveSolid(const ResourceView& view, bool& solid) {
    ResourceView probe = view;
    return openArchive(probe, solid);
}

MediaArchive& mediaArchive() {
    static MediaArchive archive;
    return archive;
}

bool entryNameMatches(std::string_view entryName, std::string_view path) {
    if (entryName.size() != path.size()) {
        return false;
    }
    auto fold = [](char c) {
        if (c == '\\' || c == '/') {
            return '_';
        }
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (fold(entryName[i]) != fold(path[i])) {
            return false;
        }
    }
    return true;
}

ArchiveListing listArchive(const ResourceView& archive) {
    ArchiveListing listing;
    ResourceView view = archive;
    bool solid = false;
    if (!openArchive(view, solid)) {
        listing.problem = "it has no archive header (not a RAR archive, or cut short)";
        return listing;
    }
    Block block;
    Walk walk;
    while ((walk = nextBlock(view, block)) == Walk::File) {
        if (block.next > view.size) {
            listing.problem = "entry " + block.info.name + " runs past the end (cut short)";
            return listing;
        }
        listing.entries.push_back(block.info);
        moveTo(view, block.next);
    }
    if (walk == Walk::Cut) {
        listing.problem = "the block at byte " + std::to_string(view.offset) + " is damaged or cut short";
    }
    return listing;
}

std::vector<ArchiveEntryInfo> listEntries(const ResourceView& archive) {
    return listArchive(archive).entries;
}

}  // namespace media
