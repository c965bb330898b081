#pragma once

// Hand-made version-20 streams and archives for the reader's tests: a bit writer, an encoder
// for a fixed code (every literal/length symbol 9 bits, distances 6, repeat lengths 5), and an
// archive writer. Small enough to see what each fixture holds.

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/crc32.hpp"
#include "media/resources.hpp"
#include "platform/byte_io.hpp"

namespace fixtures {

class BitWriter {
  public:
    void put(std::uint32_t value, unsigned bits) {
        for (unsigned i = bits; i-- > 0;) {
            if (count_ % 8 == 0) {
                bytes_.push_back(0);
            }
            if ((value >> i) & 1u) {
                bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (count_ % 8));
            }
            ++count_;
        }
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

// The encoder's view of the length and distance classes.
inline constexpr std::array<std::uint32_t, 28> kLengthBase = {0,  1,  2,  3,   4,   5,   6,   7,  8,  10,
                                                              12, 14, 16, 20,  24,  28,  32,  40, 48, 56,
                                                              64, 80, 96, 112, 128, 160, 192, 224};
inline constexpr std::array<unsigned, 28> kLengthBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                         2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
inline std::uint32_t distanceBase(unsigned d) {
    std::uint32_t base = 0;
    for (unsigned i = 0; i < d; ++i) {
        base += 1u << (i < 4 ? 0 : (i < 36 ? i / 2 - 1 : 16));
    }
    return base;
}
inline unsigned distanceBits(unsigned d) {
    return d < 4 ? 0 : (d < 36 ? d / 2 - 1 : 16);
}

// An LZ-mode stream over one fixed code: literal/length symbol s is s in 9 bits, distance
// class d is d in 6 bits, repeat-length class l is l in 5 bits.
class LzStream {
  public:
    // A table read: the mode bits, 19 code-length lengths of 5 bits each (so code-length symbol
    // x is x in 5 bits), then the 374 lengths as differences from the previous table.
    void tables(bool keepPrevious = false) {
        w.put(keepPrevious ? 1 : 0, 2);
        for (int i = 0; i < 19; ++i) {
            w.put(5, 4);
        }
        for (int i = 0; i < 374; ++i) {
            const unsigned target = i < 298 ? 9 : (i < 346 ? 6 : 5);
            const unsigned previous = keepPrevious ? target : 0;
            w.put((target - previous) & 15u, 5);
        }
    }
    void literal(std::uint8_t b) { w.put(b, 9); }
    // A table made of runs that gives every byte value an 8-bit code and nothing else: one 8,
    // repeats (16) for the other 255, a 17 run of 10 zeros, and an 18 run of 138 zeros of which
    // only the 108 left of the table apply. After it, each byte of the stream is a literal.
    void byteTables() {
        w.put(0, 2);
        for (int i = 0; i < 19; ++i) {
            w.put(5, 4);
        }
        w.put(8, 5);
        for (int i = 0; i < 42; ++i) {
            w.put(16, 5);
            w.put(3, 2);  // 6 more
        }
        w.put(16, 5);
        w.put(0, 2);  // 3 more
        w.put(17, 5);
        w.put(7, 3);
        w.put(18, 5);
        w.put(127, 7);
    }
    void rawByte(std::uint8_t b) { w.put(b, 8); }
    void newByteTables() {
        w.put(269, 9);
        byteTables();
    }
    void newTables() {
        w.put(269, 9);
        tables(true);
    }
    // A match with its own distance (symbols 270..297).
    void match(std::uint32_t length, std::uint32_t distance) {
        std::uint32_t l = length - 3 - (distance >= 0x2000) - (distance >= 0x40000);
        const unsigned k = lengthClass(l);
        w.put(270 + k, 9);
        w.put(l - kLengthBase[k], kLengthBits[k]);
        unsigned d = 0;
        while (d + 1 < 48 && distanceBase(d + 1) + 1 <= distance) {
            ++d;
        }
        w.put(d, 6);
        w.put(distance - distanceBase(d) - 1, distanceBits(d));
    }
    void repeatLast() { w.put(256, 9); }
    // Reuses the n-th most recent distance (1..4) with a new length.
    void oldDistance(unsigned n, std::uint32_t length, std::uint32_t distance) {
        std::uint32_t l = length - 2 - (distance >= 0x101) - (distance >= 0x2000) - (distance >= 0x40000);
        const unsigned k = lengthClass(l);
        w.put(256 + n, 9);
        w.put(k, 5);
        w.put(l - kLengthBase[k], kLengthBits[k]);
    }
    // A two-byte match at distance 1..255.
    void shortMatch(std::uint32_t distance) {
        static constexpr std::array<std::uint32_t, 8> base = {0, 4, 8, 16, 32, 64, 128, 192};
        static constexpr std::array<unsigned, 8> bits = {2, 2, 3, 4, 5, 6, 6, 6};
        unsigned k = 7;
        while (base[k] + 1 > distance) {
            --k;
        }
        w.put(261 + k, 9);
        w.put(distance - base[k] - 1, bits[k]);
    }
    std::vector<std::uint8_t> bytes() const { return w.bytes(); }

    BitWriter w;

  private:
    static unsigned lengthClass(std::uint32_t l) {
        unsigned k = 27;
        while (kLengthBase[k] > l) {
            --k;
        }
        if (l - kLengthBase[k] >= (1u << kLengthBits[k])) {
            throw std::invalid_argument("length out of range");
        }
        return k;
    }
};

struct Entry {
    std::string name;
    std::vector<std::uint8_t> packed;
    std::uint32_t unpackedSize = 0;
    std::uint32_t crc = 0;
    std::uint8_t method = 0x33;
    std::uint8_t version = 20;
    std::uint16_t flags = 0x8000;
};

inline Entry storedEntry(std::string name, const std::string& text) {
    Entry e;
    e.name = std::move(name);
    e.packed.assign(text.begin(), text.end());
    e.unpackedSize = static_cast<std::uint32_t>(text.size());
    e.crc = media::crc32Of(e.packed.data(), e.packed.size());
    e.method = 0x30;
    return e;
}

inline Entry compressedEntry(std::string name, const std::vector<std::uint8_t>& packed,
                             const std::vector<std::uint8_t>& unpacked) {
    Entry e;
    e.name = std::move(name);
    e.packed = packed;
    e.unpackedSize = static_cast<std::uint32_t>(unpacked.size());
    e.crc = media::crc32Of(unpacked.data(), unpacked.size());
    return e;
}

inline void appendEntry(std::vector<std::uint8_t>& a, const Entry& e) {
    platform::appendU16(a, 0);  // header CRC: not checked by the reader
    a.push_back(0x74);
    platform::appendU16(a, e.flags);
    platform::appendU16(a, static_cast<std::uint32_t>(32 + e.name.size()));
    platform::appendU32(a, static_cast<std::uint32_t>(e.packed.size()));
    platform::appendU32(a, e.unpackedSize);
    a.push_back(2);  // host system
    platform::appendU32(a, e.crc);
    platform::appendU32(a, 0x5A6B4000);
    a.push_back(e.version);
    a.push_back(e.method);
    platform::appendU16(a, static_cast<std::uint32_t>(e.name.size()));
    platform::appendU32(a, 0x20);
    a.insert(a.end(), e.name.begin(), e.name.end());
    a.insert(a.end(), e.packed.begin(), e.packed.end());
}

inline std::vector<std::uint8_t> archiveStart(std::uint16_t archiveFlags = 0) {
    std::vector<std::uint8_t> a = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    platform::appendU16(a, 0);
    a.push_back(0x73);
    platform::appendU16(a, archiveFlags);
    platform::appendU16(a, 13);
    platform::appendU16(a, 0);
    platform::appendU32(a, 0);
    return a;
}

inline std::vector<std::uint8_t> makeArchive(const std::vector<Entry>& entries,
                                             std::uint16_t archiveFlags = 0) {
    std::vector<std::uint8_t> a = archiveStart(archiveFlags);
    for (const Entry& e : entries) {
        appendEntry(a, e);
    }
    return a;
}

inline media::ResourceView viewOf(const std::vector<std::uint8_t>& bytes) {
    return media::ResourceView{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
}

// Bytes placed so that the last one sits right before an inaccessible page: any read past the
// end faults, in an ordinary build as under a sanitizer.
class GuardedBytes {
  public:
    explicit GuardedBytes(const std::uint8_t* data, std::size_t size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        dataPages_ = (size + page - 1) / page;
        total_ = (dataPages_ + 1) * page;
        void* p = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            throw std::runtime_error("mmap");
        }
        base_ = static_cast<std::uint8_t*>(p);
        mprotect(base_ + dataPages_ * page, page, PROT_NONE);
        begin_ = base_ + dataPages_ * page - size;
        if (size > 0) {
            std::memcpy(begin_, data, size);
        }
        size_ = size;
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { munmap(base_, total_); }

    media::ResourceView view() const {
        return media::ResourceView{begin_, static_cast<std::uint32_t>(size_), 0};
    }

  private:
    std::uint8_t* base_ = nullptr;
    std::uint8_t* begin_ = nullptr;
    std::size_t size_ = 0;
    std::size_t dataPages_ = 0;
    std::size_t total_ = 0;
};

inline std::string testdataRar(const std::string& file) {
    return std::string(GRAVEMOOR_TESTDATA_DIR) + "/rar/" + file;
}

// The whole file, or an empty vector when it is not there.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace fixtures
