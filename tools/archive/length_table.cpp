#include "length_table.hpp"

#include <algorithm>
#include <limits>

#include "huffman_lengths.hpp"

namespace packer {

namespace {

constexpr unsigned kRepeatPrevious = 16;
constexpr unsigned kShortZeros = 17;
constexpr unsigned kLongZeros = 18;

using Costs = std::array<std::uint32_t, lz20::kLengthCodeCount>;

// Shortest token sequence under the given per-symbol costs (dynamic programming from the end).
std::vector<EncodedLengthTable::Token> cheapestTokens(const CodeLengths& lengths, const CodeLengths& base,
                                                      const Costs& cost) {
    constexpr std::size_t n = lz20::kTableSize;
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::array<std::uint32_t, n + 1> best{};
    std::array<EncodedLengthTable::Token, n> choice{};
    std::array<std::uint16_t, n> step{};
    // Length of the run of zero lengths starting at each position.
    std::array<std::uint16_t, n + 1> zeros{};
    for (std::size_t i = n; i-- > 0;) {
        zeros[i] = lengths[i] == 0 ? static_cast<std::uint16_t>(zeros[i + 1] + 1) : 0;
    }
    best[n] = 0;
    for (std::size_t i = n; i-- > 0;) {
        std::uint32_t bestCost = kNone;
        const auto consider = [&](std::uint32_t c, EncodedLengthTable::Token token, std::size_t count) {
            if (best[i + count] == kNone) {
                return;
            }
            const std::uint32_t total = c + best[i + count];
            if (total < bestCost) {
                bestCost = total;
                choice[i] = token;
                step[i] = static_cast<std::uint16_t>(count);
            }
        };
        const auto diff = static_cast<std::uint8_t>((lengths[i] - base[i]) & 15);
        consider(cost[diff], {diff, 0, 0}, 1);
        if (i > 0) {
            // A repeat copies entry i-1, so entries i..i+k-1 must all equal it.
            std::size_t run = 0;
            while (i + run < n && lengths[i + run] == lengths[i - 1] && run < 6) {
                ++run;
            }
            for (std::size_t k = 3; k <= run; ++k) {
                consider(cost[kRepeatPrevious] + 2, {kRepeatPrevious, 2, static_cast<std::uint8_t>(k - 3)},
                         k);
            }
        }
        const std::size_t z = zeros[i];
        for (std::size_t k = 3; k <= std::min<std::size_t>(z, 10); ++k) {
            consider(cost[kShortZeros] + 3, {kShortZeros, 3, static_cast<std::uint8_t>(k - 3)}, k);
        }
        // A long zero run costs the same whatever its length: only its longest forms, which leave
        // room for a short run or single lengths after it, can be worth it.
        if (z >= 11) {
            const std::size_t longest = std::min<std::size_t>(z, 138);
            for (std::size_t k = longest; k >= 11 && k + 10 >= longest; --k) {
                consider(cost[kLongZeros] + 7, {kLongZeros, 7, static_cast<std::uint8_t>(k - 11)}, k);
            }
        }
        best[i] = bestCost;
    }
    std::vector<EncodedLengthTable::Token> tokens;
    for (std::size_t i = 0; i < n; i += step[i]) {
        tokens.push_back(choice[i]);
    }
    return tokens;
}

EncodedLengthTable encodeAgainst(const CodeLengths& lengths, const CodeLengths& base, bool keepPrevious) {
    EncodedLengthTable best;
    best.bits = std::numeric_limits<std::uint64_t>::max();
    Costs cost;
    cost.fill(5);
    for (int round = 0; round < 6; ++round) {
        EncodedLengthTable candidate;
        candidate.keepPrevious = keepPrevious;
        candidate.tokens = cheapestTokens(lengths, base, cost);
        std::array<std::uint64_t, lz20::kLengthCodeCount> freq{};
        for (const auto& token : candidate.tokens) {
            ++freq[token.symbol];
        }
        // Two used symbols at least, so the length code is complete.
        unsigned used = 0;
        for (auto f : freq) {
            used += f > 0 ? 1 : 0;
        }
        if (used < 2) {
            freq[freq[0] > 0 ? 1 : 0] = 1;
        }
        const auto codeLengths = limitedCodeLengths(freq, lz20::kMaxCodeBits);
        std::uint64_t bits = 2 + 4 * lz20::kLengthCodeCount;
        for (const auto& token : candidate.tokens) {
            bits += codeLengths[token.symbol] + token.extraBits;
        }
        for (std::size_t s = 0; s < codeLengths.size(); ++s) {
            candidate.codeLengths[s] = codeLengths[s];
            // A symbol without a code now may still pay next round; price it as a long code.
            cost[s] = codeLengths[s] > 0 ? codeLengths[s] : 7;
        }
        candidate.bits = bits;
        if (bits >= best.bits) {
            break;  // settled
        }
        best = std::move(candidate);
    }
    return best;
}

}  // namespace

EncodedLengthTable encodeLengthTable(const CodeLengths& lengths, const CodeLengths* previous) {
    const CodeLengths zero{};
    EncodedLengthTable fresh = encodeAgainst(lengths, zero, false);
    if (previous == nullptr) {
        return fresh;
    }
    EncodedLengthTable delta = encodeAgainst(lengths, *previous, true);
    return delta.bits < fresh.bits ? delta : fresh;
}

void writeLengthTable(BitWriter& out, const EncodedLengthTable& table) {
    out.put(0, 1);  // LZ block, never audio
    out.put(table.keepPrevious ? 1 : 0, 1);
    for (std::uint8_t length : table.codeLengths) {
        out.put(length, 4);
    }
    const auto codes = canonicalCodes(table.codeLengths);
    for (const auto& token : table.tokens) {
        out.putCode(codes[token.symbol], table.codeLengths[token.symbol]);
        out.put(token.extra, token.extraBits);
    }
}

}  // namespace packer
