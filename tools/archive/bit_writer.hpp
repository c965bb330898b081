#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace packer {

// Collects bits most significant first, the order the version-20 decoder peeks them in.
class BitWriter {
  public:
    // Appends the low `count` bits of `value` (count 0..24).
    void put(std::uint32_t value, unsigned count) {
        if (count == 0) {
            return;
        }
        pending_ = (pending_ << count) | (value & ((1u << count) - 1u));
        pendingBits_ += count;
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            bytes_.push_back(static_cast<std::uint8_t>(pending_ >> pendingBits_));
        }
        pending_ &= (1u << pendingBits_) - 1u;
    }

    // Appends a Huffman code; see finish.
    void putCode(std::uint32_t code, unsigned length) {
        lastCodeStart_ = bitCount();
        put(code, length);
    }

    std::uint64_t bitCount() const { return bytes_.size() * 8u + pendingBits_; }

    // Pads the last byte with zero bits and hands the bytes over. Decoders that look a whole
    // 16-bit window ahead for every code (unar among them) must find that window inside the
    // packed data also for the last code, so zero bytes follow until it fits.
    std::vector<std::uint8_t> finish() {
        if (pendingBits_ > 0) {
            bytes_.push_back(static_cast<std::uint8_t>(pending_ << (8 - pendingBits_)));
            pending_ = 0;
            pendingBits_ = 0;
        }
        while (bitCount() < lastCodeStart_ + kLookAheadBits) {
            bytes_.push_back(0);
        }
        return std::move(bytes_);
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t pending_ = 0;
    unsigned pendingBits_ = 0;
    std::uint64_t lastCodeStart_ = 0;
    static constexpr unsigned kLookAheadBits = 16;
};

}  // namespace packer
