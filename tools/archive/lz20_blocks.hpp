#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bit_writer.hpp"
#include "length_table.hpp"
#include "lz20_format.hpp"

namespace packer {

// One step of the decoder's main loop, before it is turned into symbols.
struct LzCommand {
    enum class Kind : std::uint8_t { Literal, Match, OldDistance, RepeatLast, ShortMatch };
    Kind kind = Kind::Literal;
    std::uint8_t literal = 0;
    std::uint8_t ring = 0;  // OldDistance: 0 = the most recent distance
    std::uint16_t length = 0;
    std::uint32_t distance = 0;
};

// Symbol frequencies of the three codes of a block.
struct BlockFrequencies {
    std::array<std::uint64_t, lz20::kLiteralCount> literal{};
    std::array<std::uint64_t, lz20::kDistanceCount> distance{};
    std::array<std::uint64_t, lz20::kRepeatCount> repeat{};
    std::uint64_t extraBits = 0;

    void add(const LzCommand& command);
    void add(const BlockFrequencies& other);
};

// Bits the counted symbols cost under `lengths`, extra bits included, table not.
std::uint64_t codedBits(const BlockFrequencies& frequencies, const CodeLengths& lengths);

// The code lengths for a block's frequencies, all codes within 15 bits. `announceNext` reserves a
// code for the new-table symbol that ends the block.
CodeLengths blockCodeLengths(const BlockFrequencies& frequencies, bool announceNext);

// Writes one block: its table (against `previous` when the decoder still holds one), the commands,
// and the new-table symbol when another block follows.
void writeBlock(BitWriter& out, std::span<const LzCommand> commands, const CodeLengths& lengths,
                const EncodedLengthTable& table, bool announceNext);

}  // namespace packer
