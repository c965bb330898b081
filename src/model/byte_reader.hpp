#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace model {

// Sequential little-endian reads over an image that carries no lengths of its own. Every read
// checks the bytes left; the first read that would run past the end fails and so does every
// read after it, so a parser can read a whole record and test `ok()` once.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    std::uint16_t u16() {
        std::uint8_t b[2] = {0, 0};
        take(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32() {
        std::uint8_t b[4] = {0, 0, 0, 0};
        take(b, 4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }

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

    // True when `count` records of at least `minBytes` each can still be present: counts that
    // could never be satisfied are refused before anything is reserved for them.
    bool canHold(std::uint64_t count, std::uint64_t minBytes) {
        if (ok_ && count * minBytes > remaining()) {
            ok_ = false;
        }
        return ok_;
    }

  private:
    void take(std::uint8_t* out, std::size_t n) {
        if (!ok_ || bytes_.size() - offset_ < n) {
            ok_ = false;
            return;
        }
        std::memcpy(out, bytes_.data() + offset_, n);
        offset_ += n;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace model
