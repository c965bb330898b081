/*
 * Computes Huffman code lengths under a length limit, then the code values that belong to them.
 * The first function builds one sorted list per permitted bit and counts how often each symbol
 * turns up in the cheapest items of the last; the second needs only those lengths, so a decoder
 * given the same lengths can rebuild the same codes.
 */
#include "huffman_lengths.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace packer {

namespace {

struct Item {
    std::uint64_t weight;
    std::int32_t leaf;   // symbol, or -1 for a package
    std::uint32_t pair;  // first of the two items of the level below that a package joins
};

// Unfolds a package down to its symbols, adding one bit to a symbol each time it is reached. Level
// 0 holds no packages, so the recursion ends there at the latest.
void countLeaves(const std::vector<std::vector<Item>>& levels, std::size_t level, std::size_t index,
                 std::vector<std::uint8_t>& lengths) {
    const Item& item = levels[level][index];
    if (item.leaf >= 0) {
        ++lengths[static_cast<std::size_t>(item.leaf)];
        return;
    }
    countLeaves(levels, level - 1, item.pair, lengths);
    countLeaves(levels, level - 1, item.pair + 1, lengths);
}

}  // namespace

std::vector<std::uint8_t> limitedCodeLengths(std::span<const std::uint64_t> frequencies, unsigned maxBits) {
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    std::vector<Item> leaves;
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
        if (frequencies[s] > 0) {
            leaves.push_back({frequencies[s], static_cast<std::int32_t>(s), 0});
        }
    }
    if (leaves.empty()) {
        return lengths;
    }
    if (leaves.size() == 1) {
        lengths[static_cast<std::size_t>(leaves[0].leaf)] = 1;
        return lengths;
    }
    // With a limit of 3 bits there are 8 codes, so 9 used symbols are refused.
    if (maxBits == 0 || maxBits > 31 || (std::uint64_t{1} << maxBits) < leaves.size()) {
        throw std::invalid_argument("too many symbols for the code length limit");
    }
    // Stable, so symbols of equal weight stay in symbol order and the same input gives the same
    // lengths.
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const Item& a, const Item& b) { return a.weight < b.weight; });

    // Level 0 holds the leaves alone; each further level merges the leaves with the pairs of the
    // level below. The first 2n - 2 items of the last level give each leaf's length.
    std::vector<std::vector<Item>> levels;
    levels.push_back(leaves);
    // There are maxBits levels in all and a symbol counts at most once in each, which is what
    // enforces the limit.
    for (unsigned level = 1; level < maxBits; ++level) {
        const std::vector<Item>& below = levels.back();
        std::vector<Item> merged;
        merged.reserve(leaves.size() + below.size() / 2);
        std::size_t leaf = 0;
        std::size_t pair = 0;
        // An odd item left at the end of the level below finds no partner and is dropped.
        while (leaf < leaves.size() || pair + 1 < below.size()) {
            const bool takePackage =
                pair + 1 < below.size() &&
                (leaf >= leaves.size() || below[pair].weight + below[pair + 1].weight < leaves[leaf].weight);
            if (takePackage) {
                merged.push_back(
                    {below[pair].weight + below[pair + 1].weight, -1, static_cast<std::uint32_t>(pair)});
                pair += 2;
            } else {
                merged.push_back(leaves[leaf++]);
            }
        }
        levels.push_back(std::move(merged));
    }
    // Weights 1, 1, 2 with a limit of 2: the last level is the three leaves and a package of the
    // first two. All four items are taken, giving lengths 2, 2, 1.
    const std::size_t take = 2 * leaves.size() - 2;
    for (std::size_t i = 0; i < take; ++i) {
        countLeaves(levels, levels.size() - 1, i, lengths);
    }
    return lengths;
}

std::vector<std::uint32_t> canonicalCodes(std::span<const std::uint8_t> lengths) {
    // Slots for lengths 0 to 32; a longer length would index past the end.
    std::array<std::uint32_t, 33> count{};
    for (std::uint8_t length : lengths) {
        ++count[length];
    }
    // Unused symbols must not take up code space, or every later code would shift.
    count[0] = 0;
    std::array<std::uint32_t, 33> next{};
    std::uint32_t code = 0;
    for (std::size_t length = 1; length < next.size(); ++length) {
        // Lengths 2, 2, 1 give a first code of 0 for length 1 and (0 + 1) << 1 = 2 for length 2,
        // so the symbols receive 10, 11 and 0 in binary.
        code = (code + count[length - 1]) << 1;
        next[length] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] > 0) {
            codes[s] = next[lengths[s]]++;
        }
    }
    return codes;
}

}  // namespace packer
