// Any bytes as an archive: list it, extract the entries it names and a few fixed paths, and check
// that every answer is one of the two the reader may give.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/crc32.hpp"
#include "media/media_archive.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void extractChecked(media::ResourceView& view, const std::string& path,
                    const media::ArchiveEntryInfo* entry) {
    std::vector<std::uint8_t> out(5, 0xEE);
    std::uint32_t size = 77;
    const int status = media::mediaArchive().extract(out, size, path, view, "password");
    if (status == 0) {
        check(out.empty() && out.capacity() == 0 && size == 0);
        return;
    }
    check(status == 1 && size == out.size());
    if (entry != nullptr) {
        // The first entry is the first match of its own name: its size and CRC must hold.
        check(size == entry->unpackedSize && media::crc32Of(out.data(), out.size()) == entry->crc);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    media::ResourceView view{data, static_cast<std::uint32_t>(size), 0};
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(view);
    std::size_t tried = 0;
    for (const media::ArchiveEntryInfo& e : entries) {
        if (tried++ == 4) {
            break;
        }
        extractChecked(view, e.name, tried == 1 ? &e : nullptr);
    }
    for (const char* path : {"Meshes/Crow.emd", "a", ""}) {
        extractChecked(view, path, nullptr);
    }
    return 0;
}
