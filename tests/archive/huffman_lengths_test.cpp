/*
 * Checks limitedCodeLengths, which turns symbol frequencies into code lengths under a limit, and
 * canonicalCodes, which turns lengths into codes. The helpers measure a result instead of
 * comparing lengths directly: kraft shows whether the lengths form a possible and complete prefix
 * code, cost gives the coded size in bits, and huffmanCost gives the smallest cost when no limit
 * applies. The random rounds use fixed seeds, so they repeat exactly.
 */
#include "huffman_lengths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <queue>
#include <random>

namespace {

using packer::canonicalCodes;
using packer::limitedCodeLengths;

// Kraft sum scaled by 2^15: exactly 2^15 for a complete code.
std::uint64_t kraft(const std::vector<std::uint8_t>& lengths) {
    std::uint64_t sum = 0;
    for (auto l : lengths) {
        if (l > 0) {
            // A code of l bits takes 2^(15-l) of the 2^15 slots: lengths 1, 2, 2 give 16384 + 8192
            // + 8192 = 32768. Lengths above 15 would make the shift count negative.
            sum += std::uint64_t{1} << (15 - l);
        }
    }
    return sum;
}

std::uint64_t cost(const std::vector<std::uint64_t>& freq, const std::vector<std::uint8_t>& lengths) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < freq.size(); ++i) {
        sum += freq[i] * lengths[i];
    }
    return sum;
}

// Cost of an unrestricted Huffman code: the sum of all merged weights.
std::uint64_t huffmanCost(const std::vector<std::uint64_t>& freq) {
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> heap;
    for (auto f : freq) {
        if (f > 0) {
            heap.push(f);
        }
    }
    std::uint64_t total = 0;
    // With fewer than two used symbols nothing is merged and the result is 0, although a lone
    // symbol does get a one-bit code.
    while (heap.size() > 1) {
        const auto a = heap.top();
        heap.pop();
        const auto b = heap.top();
        heap.pop();
        // Each merge puts the symbols below it one bit deeper, so its weight is the number of bits
        // added: weights 1, 1, 2 merge to 2 and then 4, total 6, the same as lengths 2, 2, 1.
        total += a + b;
        heap.push(a + b);
    }
    return total;
}

TEST(HuffmanLengths, MatchesUnlimitedHuffmanWhenTheLimitDoesNotBind) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint64_t> freq(298);
        for (auto& f : freq) {
            f = random() % 4 == 0 ? 0 : 100 + random() % 1000;  // deepest code well under 15 bits
        }
        const auto lengths = limitedCodeLengths(freq, 15);
        EXPECT_EQ(kraft(lengths), 1u << 15);
        EXPECT_EQ(cost(freq, lengths), huffmanCost(freq));
        for (std::size_t i = 0; i < freq.size(); ++i) {
            // A symbol has a code exactly when it occurs.
            EXPECT_EQ(freq[i] == 0, lengths[i] == 0) << i;
        }
    }
}

TEST(HuffmanLengths, SkewedFrequenciesStayWithinTheLimit) {
    // Fibonacci weights would need codes of about 40 bits without the limit.
    std::vector<std::uint64_t> freq(40);
    freq[0] = freq[1] = 1;
    for (std::size_t i = 2; i < freq.size(); ++i) {
        freq[i] = freq[i - 1] + freq[i - 2];
    }
    const auto lengths = limitedCodeLengths(freq, 15);
    EXPECT_EQ(*std::max_element(lengths.begin(), lengths.end()), 15);
    EXPECT_EQ(kraft(lengths), 1u << 15);
}

TEST(HuffmanLengths, OptimalUnderABindingLimit) {
    // Every length vector of 9 symbols within 4 bits, against package-merge.
    std::mt19937 random(11);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::uint64_t> freq(9);
        for (std::size_t i = 0; i < freq.size(); ++i) {
            freq[i] = 1 + (random() % 3) * (std::uint64_t{1} << (2 * i));  // skewed: the limit binds
        }
        const auto lengths = limitedCodeLengths(freq, 4);
        ASSERT_LE(*std::max_element(lengths.begin(), lengths.end()), 4);
        ASSERT_LE(kraft(lengths), 1u << 15);
        std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
        std::vector<std::uint8_t> trial(9, 1);
        for (;;) {
            if (kraft(trial) <= (1u << 15)) {
                best = std::min(best, cost(freq, trial));
            }
            std::size_t k = 0;
            // Counts through all 4^9 = 262144 vectors like an odometer with digits 1 to 4: leading
            // 4s go back to 1 and the next digit goes up, so 4,4,2 becomes 1,1,3. When every digit
            // was 4, k reaches the end and the search is over.
            while (k < trial.size() && trial[k] == 4) {
                trial[k++] = 1;
            }
            if (k == trial.size()) {
                break;
            }
            ++trial[k];
        }
        // Costs are compared, not lengths, because several length vectors can share the lowest
        // cost.
        EXPECT_EQ(cost(freq, lengths), best) << "round " << round;
    }
}

TEST(HuffmanLengths, DegenerateInputs) {
    EXPECT_EQ(limitedCodeLengths(std::vector<std::uint64_t>(19, 0), 15), std::vector<std::uint8_t>(19, 0));
    std::vector<std::uint64_t> one(19, 0);
    one[7] = 5;
    auto lengths = limitedCodeLengths(one, 15);
    // A lone symbol still gets one bit, because length 0 means the symbol is not used.
    EXPECT_EQ(lengths[7], 1);
    EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 0), 18);
    // 298 equal symbols fit 15 bits easily; 2^4 + 1 symbols cannot fit 4 bits.
    EXPECT_EQ(kraft(limitedCodeLengths(std::vector<std::uint64_t>(298, 3), 15)), 1u << 15);
    EXPECT_THROW(limitedCodeLengths(std::vector<std::uint64_t>(17, 1), 4), std::invalid_argument);
}

TEST(HuffmanLengths, CanonicalCodesCountUpByLengthThenSymbol) {
    // Lengths 2,3,3,0,2,3,3: the decoder's table puts symbols 0,4 (length 2) first, then 1,2,5,6.
    const std::vector<std::uint8_t> lengths = {2, 3, 3, 0, 2, 3, 3};
    // After 00 and 01 the next value, 10, is shifted left for the longer length and gives 100,
    // from where the codes count up to 111. Symbol 3 has length 0 and takes no code.
    const auto codes = canonicalCodes(lengths);
    EXPECT_EQ(codes[0], 0b00u);
    EXPECT_EQ(codes[4], 0b01u);
    EXPECT_EQ(codes[1], 0b100u);
    EXPECT_EQ(codes[2], 0b101u);
    EXPECT_EQ(codes[5], 0b110u);
    EXPECT_EQ(codes[6], 0b111u);
}

}  // namespace
