#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A little-endian value at `p`, for a header already read whole or a loop that has checked its
// bounds; everything else reads through ByteReader.
constexpr std::uint16_t loadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
constexpr std::uint32_t loadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends a little-endian value; ByteWriter does the same for a record it builds itself.
inline void appendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    appendU16(out, static_cast<std::uint16_t>(v));
    appendU16(out, static_cast<std::uint16_t>(v >> 16));
}

// Sequential little-endian reads over an image that carries no lengths of its own. Every read
// checks the bytes left; the first read that would run past the end fails and so does every
// read after it, so a parser can read a whole record and test `ok()` once.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    std::uint8_t u8() {
        std::uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    std::uint16_t u16() {
        std::uint8_t b[2] = {0, 0};
        take(b, 2);
        return loadU16(b);
    }
    std::uint32_t u32() {
        std::uint8_t b[4] = {0, 0, 0, 0};
        take(b, 4);
        return loadU32(b);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }

    // `n` raw bytes copied out; fails (and copies nothing) when fewer are left.
    bool bytes(std::uint8_t* out, std::size_t n) {
        take(out, n);
        return ok_;
    }
    void skip(std::size_t n) {
        if (!ok_ || bytes_.size() - offset_ < n) {
            ok_ = false;
            return;
        }
        offset_ += n;
    }

    // Reads `text.size()` bytes and fails unless they are `text`, as a file's magic.
    bool expect(std::string_view text) {
        if (!ok_ || bytes_.size() - offset_ < text.size() ||
            std::memcmp(bytes_.data() + offset_, text.data(), text.size()) != 0) {
            ok_ = false;
            return false;
        }
        offset_ += text.size();
        return true;
    }

    // A NUL-terminated string; the terminator is consumed, not returned. Fails when no NUL is left.
    std::string cstring() {
        if (!ok_) {
            return {};
        }
        const auto* start = bytes_.data() + offset_;
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(start, 0, bytes_.size() - offset_));
        if (nul == nullptr) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(start), static_cast<std::size_t>(nul - start));
        offset_ += s.size() + 1;
        return s;
    }

    // A fixed field of `n` bytes holding a NUL-padded string; the text ends at the first NUL.
    std::string fixedString(std::size_t n) {
        if (!ok_ || bytes_.size() - offset_ < n) {
            ok_ = false;
            return {};
        }
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset_);
        offset_ += n;
        return std::string(start, strnlen(start, n));
    }

    // True when `count` records of at least `minBytes` each can still be present: counts that
    // could never be satisfied are refused before anything is reserved for them.
    bool canHold(std::uint64_t count, std::uint64_t minBytes) {
        if (ok_ && count * minBytes > remaining()) {
            ok_ = false;
        }
        return ok_;
    }

    // Marks the read as failed, for a value that is present but not acceptable.
    void fail() { ok_ = false; }

  private:
    void take(std::uint8_t* out, std::size_t n) {
        if (!ok_ || bytes_.size() - offset_ < n) {
            ok_ = false;
            return;
        }
        if (n != 0) {
            std::memcpy(out, bytes_.data() + offset_, n);
        }
        offset_ += n;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields without padding, the counterpart of ByteReader.
class ByteWriter {
  public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) { appendU16(bytes_, v); }
    void u32(std::uint32_t v) { appendU32(bytes_, v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    // The characters, then one NUL.
    void cstring(std::string_view s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    // The characters in a field of `n` bytes, NUL-padded; a longer text is cut to n - 1 characters.
    void fixedString(std::string_view s, std::size_t n) {
        const std::size_t len = s.size() < n ? s.size() : (n == 0 ? 0 : n - 1);
        bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
        bytes_.insert(bytes_.end(), n - len, 0);
    }
    void raw(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void raw(std::span<const std::uint8_t> s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }

    // Overwrites a field written earlier, such as a checksum known only once the record is
    // complete; a field that does not lie wholly inside what is written is left alone.
    void patchU16(std::size_t at, std::uint16_t v) {
        if (at <= bytes_.size() && bytes_.size() - at >= 2) {
            bytes_[at] = static_cast<std::uint8_t>(v);
            bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    }

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform
