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

    std::uint64_t bitCount() const { return bytes_.size() * 8u + pendingBits_; }

    // Pads the last byte with zero bits and hands the bytes over.
    std::vector<std::uint8_t> finish() {
        if (pendingBits_ > 0) {
            bytes_.push_back(static_cast<std::uint8_t>(pending_ << (8 - pendingBits_)));
            pending_ = 0;
            pendingBits_ = 0;
        }
        return std::move(bytes_);
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

}  // namespace packer
