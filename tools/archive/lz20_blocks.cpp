/*
 * Turns LZ commands into Huffman symbols plus extra bits, with one mapping shared by counting and
 * writing so the two cannot disagree. Frequencies gathered through `add` feed blockCodeLengths;
 * codedBits prices the resulting lengths, and writeBlock emits the table followed by the commands.
 * A single lengths array holds all three codes back to back: literal, then distance, then repeat.
 * writeBlock needs lengths built from frequencies that cover its commands, with the same
 * `announceNext`, or a symbol could be left without a code.
 */
#include "lz20_blocks.hpp"

#include "huffman_lengths.hpp"

namespace packer {

namespace {

using lz20::kDistanceCount;
using lz20::kLiteralCount;

// Symbol and extra bits of one command in each of the codes it uses.
struct CodedCommand {
    std::uint16_t literalSymbol;
    std::uint8_t lengthSymbol = 0xFF;  // RD symbol, or the slot carried by a match symbol
    std::uint8_t lengthExtraBits = 0;
    std::uint16_t lengthExtra = 0;
    // 0xFF means the command has no distance symbol. Real ones stay below kDistanceCount (48), so
    // the marker cannot collide with them.
    std::uint8_t distanceSymbol = 0xFF;
    std::uint8_t distanceExtraBits = 0;
    std::uint32_t distanceExtra = 0;
};

// Splits lengths and distances into a slot and the remainder above the slot's base. A length must
// lie between the minimum for its distance and 255 above it; a smaller one would wrap in the
// unsigned subtraction and index past kLengthSlot.
CodedCommand code(const LzCommand& c) {
    CodedCommand out{};
    switch (c.kind) {
        case LzCommand::Kind::Literal:
            out.literalSymbol = c.literal;
            break;
        case LzCommand::Kind::RepeatLast:
            out.literalSymbol = lz20::kSymRepeatLast;
            break;
        case LzCommand::Kind::ShortMatch: {
            // The length is not coded because this kind implies it. The slot travels in the
            // literal symbol, so distanceSymbol stays 0xFF although there may be distance extra
            // bits.
            const std::uint32_t value = c.distance - 1;
            const unsigned slot = lz20::shortSlot(value);
            out.literalSymbol = static_cast<std::uint16_t>(lz20::kSymShortDistance + slot);
            out.distanceExtraBits = lz20::kShortBits[slot];
            out.distanceExtra = value - lz20::kShortBase[slot];
            break;
        }
        case LzCommand::Kind::OldDistance: {
            // The minimum grows with the distance: at 0x2000 it is 2 + 1 + 1 = 4, so a length of
            // 10 is coded as value 6.
            const unsigned value = c.length - lz20::minRepeatLength(c.distance);
            const unsigned slot = lz20::kLengthSlot[value];
            out.literalSymbol = static_cast<std::uint16_t>(lz20::kSymOldDistance + c.ring);
            out.lengthSymbol = static_cast<std::uint8_t>(slot);
            out.lengthExtraBits = lz20::kLengthBits[slot];
            out.lengthExtra = static_cast<std::uint16_t>(value - lz20::kLengthBase[slot]);
            break;
        }
        case LzCommand::Kind::Match: {
            // New distances have their own minimum: 3 below 0x2000, 4 from there and 5 from
            // 0x40000. Using the repeat minimum here would shift the coded length.
            const unsigned value = c.length - lz20::minMatchLength(c.distance);
            const unsigned slot = lz20::kLengthSlot[value];
            out.literalSymbol = static_cast<std::uint16_t>(lz20::kSymMatch + slot);
            out.lengthExtraBits = lz20::kLengthBits[slot];
            out.lengthExtra = static_cast<std::uint16_t>(value - lz20::kLengthBase[slot]);
            const std::uint32_t dvalue = c.distance - 1;
            const unsigned dslot = lz20::distanceSlot(dvalue);
            out.distanceSymbol = static_cast<std::uint8_t>(dslot);
            out.distanceExtraBits = lz20::kDistanceBits[dslot];
            out.distanceExtra = dvalue - lz20::kDistanceBase[dslot];
            break;
        }
    }
    return out;
}

// At least two symbols in a code that is used at all, so every code the decoder builds is complete.
template <std::size_t N>
std::array<std::uint64_t, N> withTwoSymbols(std::array<std::uint64_t, N> freq) {
    unsigned used = 0;
    for (auto f : freq) {
        used += f > 0 ? 1 : 0;
    }
    if (used == 1) {
        // The partner is symbol 0, or symbol 1 when symbol 0 is the one in use. A code with no
        // symbols at all is left empty.
        freq[freq[0] > 0 ? 1 : 0] = 1;
    }
    return freq;
}

// Fills the N entries from `offset` on. The padding symbol gets a length too, but the caller's
// counts do not change.
template <std::size_t N>
void copyLengths(const std::array<std::uint64_t, N>& freq, CodeLengths& lengths, std::size_t offset) {
    const auto codeLengths = limitedCodeLengths(withTwoSymbols(freq), lz20::kMaxCodeBits);
    for (std::size_t s = 0; s < N; ++s) {
        lengths[offset + s] = codeLengths[s];
    }
}

}  // namespace

void BlockFrequencies::add(const LzCommand& command) {
    const CodedCommand c = code(command);
    ++literal[c.literalSymbol];
    // A new-distance match carries its length slot inside its literal symbol, so only old-distance
    // matches use the repeat code.
    if (command.kind == LzCommand::Kind::OldDistance) {
        ++repeat[c.lengthSymbol];
    }
    if (c.distanceSymbol != 0xFF) {
        ++distance[c.distanceSymbol];
    }
    extraBits += c.lengthExtraBits + c.distanceExtraBits;
}

void BlockFrequencies::add(const BlockFrequencies& other) {
    for (std::size_t s = 0; s < literal.size(); ++s) {
        literal[s] += other.literal[s];
    }
    for (std::size_t s = 0; s < distance.size(); ++s) {
        distance[s] += other.distance[s];
    }
    for (std::size_t s = 0; s < repeat.size(); ++s) {
        repeat[s] += other.repeat[s];
    }
    extraBits += other.extraBits;
}

// Sums count times length: a symbol seen 10 times with a 3-bit code adds 30 bits. A counted symbol
// of length 0 would add nothing, so the lengths must cover these frequencies. `add` never counts
// the new-table symbol, which callers have to price separately.
std::uint64_t codedBits(const BlockFrequencies& frequencies, const CodeLengths& lengths) {
    std::uint64_t bits = frequencies.extraBits;
    for (std::size_t s = 0; s < kLiteralCount; ++s) {
        bits += frequencies.literal[s] * lengths[s];
    }
    for (std::size_t s = 0; s < kDistanceCount; ++s) {
        bits += frequencies.distance[s] * lengths[kLiteralCount + s];
    }
    for (std::size_t s = 0; s < lz20::kRepeatCount; ++s) {
        bits += frequencies.repeat[s] * lengths[kLiteralCount + kDistanceCount + s];
    }
    return bits;
}

CodeLengths blockCodeLengths(const BlockFrequencies& frequencies, bool announceNext) {
    CodeLengths lengths{};
    auto literal = frequencies.literal;
    if (announceNext) {
        // Counted once because it ends the block once. Without this its length could be 0, and
        // writeBlock would have no code to announce the next table with.
        ++literal[lz20::kSymNewTable];
    }
    copyLengths(literal, lengths, 0);
    copyLengths(frequencies.distance, lengths, kLiteralCount);
    copyLengths(frequencies.repeat, lengths, kLiteralCount + kDistanceCount);
    return lengths;
}

void writeBlock(BitWriter& out, std::span<const LzCommand> commands, const CodeLengths& lengths,
                const EncodedLengthTable& table, bool announceNext) {
    writeLengthTable(out, table);
    // Each of the three codes is canonical on its own.
    std::vector<std::uint32_t> codes;
    // Codes are joined in the same order as the lengths, so `put` can use one index for both.
    // Numbering all 374 lengths as a single code would give wrong codes.
    const std::span<const std::uint8_t> all(lengths);
    for (const auto part : {all.subspan(0, kLiteralCount), all.subspan(kLiteralCount, kDistanceCount),
                            all.subspan(kLiteralCount + kDistanceCount)}) {
        const auto partCodes = canonicalCodes(part);
        codes.insert(codes.end(), partCodes.begin(), partCodes.end());
    }
    const auto put = [&](std::size_t symbol) { out.putCode(codes[symbol], lengths[symbol]); };
    for (const LzCommand& command : commands) {
        const CodedCommand c = code(command);
        // The order is fixed by the stream: literal symbol, repeat length symbol, length extra
        // bits, distance symbol, distance extra bits. Fields a command does not use keep a bit
        // count of 0.
        put(c.literalSymbol);
        if (command.kind == LzCommand::Kind::OldDistance) {
            put(kLiteralCount + kDistanceCount + c.lengthSymbol);
        }
        out.put(c.lengthExtra, c.lengthExtraBits);
        if (c.distanceSymbol != 0xFF) {
            put(kLiteralCount + c.distanceSymbol);
        }
        out.put(c.distanceExtra, c.distanceExtraBits);
    }
    if (announceNext) {
        put(lz20::kSymNewTable);
    }
}

}  // namespace packer
