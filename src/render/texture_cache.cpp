/*
 * Keeps prepared textures as files named after the picture's hashes, the format and the device's
 * size limits. Storing writes the key and the levels into one buffer, ends it with a CRC-32 and
 * renames a finished side file into place. Loading reads the same fields in the same order and
 * treats the first mismatch as a miss. A successful load also tries to renew the file's write
 * time, which trimming takes as the time of last use.
 */
#include "render/texture_cache.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/crc32.hpp"
#include "platform/gfx/format_info.hpp"

namespace render {

namespace {

constexpr char kMagic[4] = {'G', 'M', 'T', 'X'};
// Has to change whenever the layout written by store changes: load then treats older entries as
// misses.
constexpr std::uint32_t kVersion = 1;
// Sixteen levels are enough for a side of 32768 halved down to 1. Both store and load check the
// limit, so a wrong count in a file cannot drive the level loop.
constexpr std::uint32_t kMaxLevels = 16;

// A second hash of the picture beside its CRC-32, so that two pictures share a key only by a
// 96-bit accident.
std::uint64_t fnv1a64(const std::uint8_t* bytes, std::size_t size) {
    // The standard FNV-1a start value and prime. The product wraps modulo 2^64, and a change to
    // either constant would give every entry a new name.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    }
    return h;
}

// Identifies what an entry was made from. The size is kept in the file but not in its name, so the
// comparison in load checks more than the name does.
struct Key {
    std::uint64_t size = 0;
    std::uint64_t fnv = 0;
    std::uint32_t crc = 0;
    std::uint32_t format = 0;
    std::uint32_t maxWidth = 0;
    std::uint32_t maxHeight = 0;

    bool operator==(const Key&) const = default;
};

// Shared by pathFor, load and store, so that they agree on the key. The device limits belong to it
// because the same picture may be prepared differently under other limits. Null bytes are not read
// and give zero hashes.
Key keyOf(const std::uint8_t* bytes, std::size_t size, gfx::Format format, const gfx::Caps& caps) {
    Key k;
    k.size = size;
    k.fnv = bytes != nullptr ? fnv1a64(bytes, size) : 0;
    k.crc = bytes != nullptr ? media::crc32Of(bytes, size) : 0;
    k.format = static_cast<std::uint32_t>(format);
    k.maxWidth = caps.maxTextureWidth;
    k.maxHeight = caps.maxTextureHeight;
    return k;
}

// Lowest byte first on any machine: 0x00000102 is written as 02 01 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

// A cursor over bytes it does not own, so the vector must outlive it. Each read checks what is
// left before it moves, which keeps at_ within the size and the subtraction from wrapping.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool u32(std::uint32_t& v) {
        if (bytes_.size() - at_ < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        }
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        if (!u32(lo) || !u32(hi)) {
            return false;
        }
        v = lo | (static_cast<std::uint64_t>(hi) << 32);
        return true;
    }
    // The length is compared with what is left and not added to at_, so a huge n from a file
    // cannot overflow the test.
    bool take(std::size_t n, std::vector<std::uint8_t>& out) {
        if (bytes_.size() - at_ < n) {
            return false;
        }
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// The field order must match readKey.
void putKey(std::vector<std::uint8_t>& out, const Key& k) {
    put64(out, k.size);
    put64(out, k.fnv);
    put32(out, k.crc);
    put32(out, k.format);
    put32(out, k.maxWidth);
    put32(out, k.maxHeight);
}

bool readKey(Reader& r, Key& k) {
    return r.u64(k.size) && r.u64(k.fnv) && r.u32(k.crc) && r.u32(k.format) && r.u32(k.maxWidth) &&
           r.u32(k.maxHeight);
}

// This cache's names: 24 hex digits, "-", the format, "-", the size limit, ".tex"; and the same
// followed by ".part" and a writer's numbers while it is being written.
bool entryName(const std::string& name, bool& aside) {
    // The 24 hash digits and the dash put ".tex" at position 25 or later. The length is tested
    // first, so name[24] exists when it is read.
    const std::size_t tex = name.find(".tex");
    if (tex == std::string::npos || tex < 25 || name[24] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < 24; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    for (std::size_t i = 25; i < tex; ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0 && name[i] != '-' && name[i] != 'x') {
            return false;
        }
    }
    const std::string rest = name.substr(tex + 4);
    aside = !rest.empty();
    if (!aside) {
        return true;
    }
    // ".part" alone has 5 characters and is refused; ".part1234-7" is accepted. The value of aside
    // counts only when the function returns true.
    if (rest.rfind(".part", 0) != 0 || rest.size() == 5) {
        return false;
    }
    for (std::size_t i = 5; i < rest.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(rest[i])) == 0 && rest[i] != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Deletes finished entries from the oldest on until the total fits. With a budget of 64 and three
// entries of 30, all older than `since`, the total goes from 90 to 60 and two stay. Side files are
// not part of the returned total.
std::uintmax_t TextureCache::trim(std::uintmax_t budgetBytes, std::filesystem::file_time_type since) const {
    namespace fs = std::filesystem;
    struct Found {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t size = 0;
    };
    if (directory_.empty()) {
        return 0;
    }
    std::vector<Found> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    fs::directory_iterator it(directory_, ec);
    const auto staleAside = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A folder that is missing or cannot be read sets ec, so the loop does not run and the total
    // stays 0.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        bool aside = false;
        std::error_code one;
        // symlink_status: a link is never followed, nor taken for an entry.
        if (!fs::is_regular_file(it->symlink_status(one)) ||
            !entryName(it->path().filename().string(), aside)) {
            continue;
        }
        const fs::file_time_type written = fs::last_write_time(it->path(), one);
        const std::uintmax_t size = fs::file_size(it->path(), one);
        if (one) {
            continue;
        }
        // A young side file may still belong to a writer, whose rename would fail if the file were
        // removed.
        if (aside) {
            if (written < staleAside) {
                fs::remove(it->path(), one);
            }
            continue;
        }
        entries.push_back({it->path(), written, size});
        total += size;
    }
    // Unused the longest first; the first one used since `since` ends the sweep.
    std::sort(entries.begin(), entries.end(),
              [](const Found& a, const Found& b) { return a.written < b.written; });
    for (const Found& e : entries) {
        // The list is sorted by time, so after the first entry that is too recent all the others
        // are too, and the sweep can stop even when still over budget.
        if (total <= budgetBytes || e.written >= since) {
            break;
        }
        std::error_code one;
        // Only a file removed by this call is subtracted; one that could not be removed still
        // counts.
        if (fs::remove(e.path, one)) {
            total -= e.size;
        }
    }
    return total;
}

// Relative paths in either variable are passed over, as they would depend on the working
// directory. Without a usable HOME the user database is asked, and if that has no answer the
// result is empty, which TextureCache takes as no cache.
std::string defaultTextureCacheDirectory() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::string(cache) + "/gravemoor";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = (pw != nullptr && pw->pw_dir != nullptr) ? pw->pw_dir : nullptr;
    }
    return home != nullptr ? std::string(home) + "/.cache/gravemoor" : std::string();
}

std::string TextureCache::pathFor(const std::uint8_t* bytes, std::size_t size, gfx::Format format,
                                  const gfx::Caps& caps) const {
    const Key k = keyOf(bytes, size, format, caps);
    // The longest name has 61 characters: 24 hash digits, three numbers of up to 10 digits, three
    // separators and ".tex". entryName recognises this pattern, so the two must change together.
    char name[80];
    std::snprintf(name, sizeof name, "%016llx%08x-%u-%ux%u.tex", static_cast<unsigned long long>(k.fnv),
                  static_cast<unsigned>(k.crc), static_cast<unsigned>(k.format),
                  static_cast<unsigned>(k.maxWidth), static_cast<unsigned>(k.maxHeight));
    return directory_ + "/" + name;
}

std::optional<gfx::PreparedTexture> TextureCache::load(const std::uint8_t* bytes, std::size_t size,
                                                       gfx::Format format, const gfx::Caps& caps) const {
    if (directory_.empty()) {
        return std::nullopt;
    }
    const std::string path = pathFor(bytes, size, format, caps);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // The last four bytes are the check value of all before them.
    if (file.size() < sizeof kMagic + 8 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    // The file has at least 12 bytes here, so body is at least 8 and the range copied into content
    // below cannot run backwards.
    const std::size_t body = file.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) {
        stored |= static_cast<std::uint32_t>(file[body + static_cast<std::size_t>(i)]) << (8 * i);
    }
    if (media::crc32Of(file.data(), body) != stored) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> content(file.begin() + sizeof kMagic,
                                            file.begin() + static_cast<std::ptrdiff_t>(body));
    Reader r(content);
    std::uint32_t version = 0;
    Key key;
    gfx::PreparedTexture p;
    std::uint32_t fmt = 0;
    std::uint32_t infoFormat = 0;
    std::uint32_t count = 0;
    // Evaluated from left to right, so the fields are read in the order store wrote them and each
    // test sees only values already read. A device limit of 0 counts as no limit.
    if (!r.u32(version) || version != kVersion || !readKey(r, key) ||
        !(key == keyOf(bytes, size, format, caps)) || !r.u32(p.width) || !r.u32(p.height) ||
        !r.u32(p.levelCount) || !r.u32(fmt) || !r.u32(p.info.width) || !r.u32(p.info.height) ||
        !r.u32(infoFormat) || !r.u32(count) || fmt != key.format || count == 0 || count > kMaxLevels ||
        p.width == 0 || p.height == 0 || (caps.maxTextureWidth > 0 && p.width > caps.maxTextureWidth) ||
        (caps.maxTextureHeight > 0 && p.height > caps.maxTextureHeight)) {
        return std::nullopt;
    }
    p.format = static_cast<gfx::Format>(fmt);
    p.info.format = static_cast<gfx::Format>(infoFormat);
    std::uint32_t w = p.width;
    std::uint32_t h = p.height;
    for (std::uint32_t level = 0; level < count; ++level) {
        // The size is worked out from the format and the dimensions, and the stored size must
        // equal it before any level bytes are copied.
        const std::size_t expected = std::size_t{gfx::rowPitch(p.format, w)} * gfx::levelRows(p.format, h);
        std::uint32_t levelSize = 0;
        std::vector<std::uint8_t> levelBytes;
        if (expected == 0 || !r.u32(levelSize) || levelSize != expected || !r.take(levelSize, levelBytes)) {
            return std::nullopt;
        }
        p.levels.push_back(std::move(levelBytes));
        // Each side halves and stops at 1: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Bytes after the last level mean that the count and the content disagree.
    if (r.left() != 0) {
        return std::nullopt;
    }
    // An entry in use is a recent one: the folder's trimming keeps it.
    std::error_code ec;
    // A failure here is ignored: the entry is still usable, it may only be trimmed sooner.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    // The result is not in the file; store writes only successful textures.
    p.result = gfx::kOk;
    return p;
}

// Gives up silently when anything fails, since a missing entry only means that the picture is
// prepared again.
void TextureCache::store(const std::uint8_t* bytes, std::size_t size, gfx::Format format,
                         const gfx::Caps& caps, const gfx::PreparedTexture& prepared) const {
    if (directory_.empty() || gfx::failed(prepared.result) || prepared.levels.empty() ||
        prepared.levels.size() > kMaxLevels) {
        return;
    }
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put32(out, kVersion);
    putKey(out, keyOf(bytes, size, format, caps));
    put32(out, prepared.width);
    put32(out, prepared.height);
    put32(out, prepared.levelCount);
    put32(out, static_cast<std::uint32_t>(prepared.format));
    put32(out, prepared.info.width);
    put32(out, prepared.info.height);
    put32(out, static_cast<std::uint32_t>(prepared.info.format));
    put32(out, static_cast<std::uint32_t>(prepared.levels.size()));
    for (const std::vector<std::uint8_t>& level : prepared.levels) {
        put32(out, static_cast<std::uint32_t>(level.size()));
        out.insert(out.end(), level.begin(), level.end());
    }
    // The check value covers everything so far, the magic included, and is computed before its own
    // four bytes are appended.
    put32(out, media::crc32Of(out.data(), out.size()));

    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const std::string path = pathFor(bytes, size, format, caps);
    static std::atomic<unsigned> serial{0};
    // The process id separates processes and the atomic serial separates threads, so two writers
    // of one entry do not share a side file. It lies in the same folder, so the rename stays
    // within one file system.
    const std::string aside = path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // renamed.
        std::ofstream file(aside, std::ios::binary | std::ios::trunc);
        if (!file) {
            return;
        }
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!file) {
            file.close();
            std::filesystem::remove(aside, ec);
            return;
        }
    }
    // Replaces an existing entry in one step, so a reader opens either the old file or the new
    // one, not a half-written one.
    std::filesystem::rename(aside, path, ec);
    if (ec) {
        std::filesystem::remove(aside, ec);
    }
}

}  // namespace render
