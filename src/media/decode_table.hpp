#pragma once

#include <array>
#include <cstdint>

namespace media {

// A canonical Huffman code as the version-20 method sends it: code lengths 0..15 per symbol,
// codes decoded from 16 bits peeked most significant first.
struct DecodeTable {
    static constexpr std::uint32_t kMaxSymbols = 298;
    // Codes up to this many bits resolve with one lookup in `quick`; longer ones walk `limit`.
    static constexpr std::uint32_t kQuickBits = 10;

    std::uint32_t symbolCount = 0;
    std::array<std::uint32_t, 16> limit{};  // left-aligned upper bound of the codes of each length
    std::array<std::uint32_t, 16> start{};  // index into `symbols` of the first code of each length
    std::array<std::uint16_t, kMaxSymbols> symbols{};
    // (symbol << 4) | length for every kQuickBits-bit prefix that holds a whole code, else 0.
    std::array<std::uint16_t, 1u << kQuickBits> quick{};
};

struct DecodedSymbol {
    std::uint32_t symbol;
    std::uint32_t length;  // bits the code takes
};

// Builds `table` from `count` code lengths (count <= kMaxSymbols; lengths above 15 are taken
// modulo 16). Incomplete and over-full length sets give a definite table too: codes that no length
// accounts for decode as the first stored symbol.
void buildDecodeTable(DecodeTable& table, const std::uint8_t* lengths, std::uint32_t count);

// The long way round: the smallest length whose limit lies above the peeked bits.
DecodedSymbol decodeSymbolSlow(const DecodeTable& table, std::uint32_t peek16);

// Identical results to decodeSymbolSlow, one table lookup for short codes.
inline DecodedSymbol decodeSymbolFast(const DecodeTable& table, std::uint32_t peek16) {
    const std::uint32_t q = table.quick[peek16 >> (16 - DecodeTable::kQuickBits)];
    if (q != 0) {
        return {q >> 4, q & 15u};
    }
    const std::uint32_t b = peek16 & 0xFFFEu;
    std::uint32_t len = DecodeTable::kQuickBits + 1;
    while (len < 15 && b >= table.limit[len]) {
        ++len;
    }
    const std::uint32_t i = table.start[len] + ((b - table.limit[len - 1]) >> (16 - len));
    return {i < table.symbolCount ? table.symbols[i] : table.symbols[0], len};
}

}  // namespace media
