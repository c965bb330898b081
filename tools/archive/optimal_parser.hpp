#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "length_table.hpp"
#include "lz20_blocks.hpp"
#include "match_finder.hpp"

namespace packer {

// What the decoder remembers between matches: the last four distances (most recent first; 0 =
// none yet) and the last length, which the repeat symbols refer to.
struct RepeatState {
    std::array<std::uint32_t, 4> distances{};
    std::uint32_t lastLength = 0;

    void push(std::uint32_t distance, std::uint32_t length) {
        distances = {distance, distances[0], distances[1], distances[2]};
        lastLength = length;
    }
};

// The matches found for each position of a block, kept so that several parses can share them.
struct BlockMatches {
    std::uint32_t begin = 0;
    std::vector<std::uint32_t> first;  // per position, index into `matches`; one extra at the end
    std::vector<Match> matches;

    std::span<const Match> at(std::uint32_t pos) const {
        const std::uint32_t i = pos - begin;
        return std::span<const Match>(matches).subspan(first[i], first[i + 1] - first[i]);
    }
};

// Prices are counted in sixteenths of a bit.
constexpr std::uint32_t kPriceScale = 16;

// The price of each of the 374 symbols.
using SymbolCosts = std::array<std::uint32_t, lz20::kTableSize>;

// Prices under one set of code lengths; a symbol without a code is priced as if it had
// `absentBits`, so a parse may still start using it.
SymbolCosts costsOfLengths(const CodeLengths& lengths, std::uint32_t absentBits);

// The price of every step the parser may take, extra bits included.
struct SymbolPrices {
    explicit SymbolPrices(const SymbolCosts& cost);

    std::array<std::uint32_t, lz20::kLiteralCount> literal{};
    std::array<std::uint32_t, 256> matchLength{};                    // symbol + extra bits, by coded length
    std::array<std::array<std::uint32_t, 256>, 4> repeatLength{};    // per old distance
    std::array<std::uint32_t, lz20::kDistanceCount> distanceSlot{};  // symbol + extra bits
    std::array<std::uint32_t, 8> shortSlot{};
};

struct ParseResult {
    std::vector<LzCommand> commands;
    RepeatState endState;
};

// The cheapest command sequence for data[begin, end) under `prices` that the shortest-path search
// finds, starting from `start`. Matches reaching `niceLength` are taken whole at once.
ParseResult parseOptimal(std::span<const std::uint8_t> data, std::uint32_t begin, std::uint32_t end,
                         const BlockMatches& matches, const SymbolPrices& prices, const RepeatState& start,
                         std::uint32_t niceLength);

}  // namespace packer
