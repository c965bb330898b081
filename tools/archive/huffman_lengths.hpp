#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace packer {

// Optimal prefix-code lengths of at most `maxBits` bits for the given symbol frequencies
// (package-merge). Symbols of frequency 0 get length 0; a lone used symbol gets length 1.
std::vector<std::uint8_t> limitedCodeLengths(std::span<const std::uint64_t> frequencies, unsigned maxBits);

// Canonical codes for the lengths, in the order the decoder builds them: by length, then by
// symbol number, counting up.
std::vector<std::uint32_t> canonicalCodes(std::span<const std::uint8_t> lengths);

}  // namespace packer
