#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bit_writer.hpp"
#include "lz20_format.hpp"

namespace packer {

using CodeLengths = std::array<std::uint8_t, lz20::kTableSize>;

// The code lengths of one block as the decoder's table read takes them: two header bits, the
// 19 four-bit lengths of the length code, then the 374 lengths as differences from the previous
// table (or from zero) with runs.
struct EncodedLengthTable {
    struct Token {
        std::uint8_t symbol;  // 0..15 difference, 16 repeat, 17/18 zero runs
        std::uint8_t extraBits;
        std::uint8_t extra;
    };
    bool keepPrevious = false;
    std::array<std::uint8_t, lz20::kLengthCodeCount> codeLengths{};
    std::vector<Token> tokens;
    std::uint64_t bits = 0;  // everything the table read consumes
};

// The cheapest coding of `lengths` found; `previous` is the table the decoder still holds
// (null for the first table of an entry, where it is all zeros anyway).
EncodedLengthTable encodeLengthTable(const CodeLengths& lengths, const CodeLengths* previous);

void writeLengthTable(BitWriter& out, const EncodedLengthTable& table);

}  // namespace packer
