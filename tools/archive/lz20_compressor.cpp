#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>

#include "lz20_compressor.hpp"

#include "huffman_lengths.hpp"
#include "lz20_blocks.hpp"
#include "match_finder.hpp"
#include "optimal_parser.hpp"
#include "rar_packer.hpp"

namespace packer {

namespace {

// The input is parsed in segments; each segment either joins the current block (one table) or
// starts a new one, whichever codes smaller.
constexpr std::uint32_t kSegmentSize = 1u << 15;
constexpr std::uint32_t kMaxBlockInput = 1u << 20;  // bounds the commands held before writing
constexpr unsigned kSearchDepth = 64;               // tree nodes visited per position
constexpr std::uint32_t kNiceLength = 128;          // matches this long are taken whole
// Each pass parses with the prices of the codes the pass before led to; they settle within a few.
constexpr unsigned kMaxPasses = 6;
constexpr std::uint32_t kAbsentBits = 13;  // price of a symbol the current codes leave out

BlockMatches findSegmentMatches(MatchFinder& finder, std::uint32_t begin, std::uint32_t end) {
    BlockMatches block;
    block.begin = begin;
    block.first.reserve(end - begin + 1);
    std::uint32_t skipUntil = begin;
    for (std::uint32_t pos = begin; pos < end; ++pos) {
        block.first.push_back(static_cast<std::uint32_t>(block.matches.size()));
        if (pos < skipUntil) {
            finder.skip(pos);
            continue;
        }
        finder.find(pos, lz20::kMaxShortDistance, block.matches);
        // The positions a very long match covers will not start matches of their own.
        if (block.matches.size() > block.first.back() && block.matches.back().length >= kNiceLength) {
            skipUntil = pos + block.matches.back().length;
        }
    }
    block.first.push_back(static_cast<std::uint32_t>(block.matches.size()));
    return block;
}

// A first guess of the code lengths before any parse: literals by their frequency in the
// segment, every other symbol a middling length.
CodeLengths guessLengths(std::span<const std::uint8_t> data, std::uint32_t begin, std::uint32_t end) {
    std::array<std::uint64_t, 256> histogram{};
    for (std::uint32_t pos = begin; pos < end; ++pos) {
        ++histogram[data[pos]];
    }
    for (auto& f : histogram) {
        f = f * 4 + 1;
    }
    const auto literalLengths = limitedCodeLengths(histogram, lz20::kMaxCodeBits);
    CodeLengths lengths{};
    for (unsigned s = 0; s < 256; ++s) {
        lengths[s] = static_cast<std::uint8_t>(std::min<unsigned>(literalLengths[s] + 1, lz20::kMaxCodeBits));
    }
    for (unsigned s = 256; s < lz20::kLiteralCount; ++s) {
        lengths[s] = 7;
    }
    for (unsigned s = 0; s < lz20::kDistanceCount; ++s) {
        lengths[lz20::kLiteralCount + s] = 5;
    }
    for (unsigned s = 0; s < lz20::kRepeatCount; ++s) {
        lengths[lz20::kLiteralCount + lz20::kDistanceCount + s] = 4;
    }
    return lengths;
}

// Commands gathered for one table, not yet written.
struct PendingBlock {
    std::vector<LzCommand> commands;
    BlockFrequencies frequencies;
    std::uint32_t inputBytes = 0;

    bool empty() const { return inputBytes == 0; }
};

// Size of a block coded on its own table, the table written against `previous`. Every block is
// priced as if another followed; the last one is corrected when it is written.
std::uint64_t blockBits(const BlockFrequencies& frequencies, const CodeLengths& lengths,
                        const CodeLengths* previous) {
    return encodeLengthTable(lengths, previous).bits + codedBits(frequencies, lengths) +
           lengths[lz20::kSymNewTable];
}

struct SegmentChoice {
    std::vector<LzCommand> commands;
    BlockFrequencies frequencies;
    RepeatState endState;
    bool join = false;
    std::uint64_t bits = 0;
};

SegmentChoice parseSegment(std::span<const std::uint8_t> data, const BlockMatches& matches,
                           std::uint32_t begin, std::uint32_t end, const RepeatState& start,
                           const PendingBlock& current, const CodeLengths* written) {
    const bool canJoin = !current.empty() && current.inputBytes + (end - begin) <= kMaxBlockInput;
    CodeLengths currentLengths{};
    std::uint64_t currentBits = 0;
    if (!current.empty()) {
        currentLengths = blockCodeLengths(current.frequencies, true);
        currentBits = blockBits(current.frequencies, currentLengths, written);
    }
    CodeLengths guide = canJoin ? currentLengths : guessLengths(data, begin, end);
    std::optional<SegmentChoice> best;
    unsigned idle = 0;  // passes since the best one; the statistics have settled after two
    for (unsigned pass = 0; pass < kMaxPasses && idle < 2; ++pass) {
        ParseResult parse = parseOptimal(
            data, begin, end, matches, SymbolPrices(costsOfLengths(guide, kAbsentBits)), start, kNiceLength);
        SegmentChoice choice;
        for (const LzCommand& c : parse.commands) {
            choice.frequencies.add(c);
        }
        const CodeLengths alone = blockCodeLengths(choice.frequencies, true);
        std::uint64_t splitBits =
            currentBits + blockBits(choice.frequencies, alone, current.empty() ? written : &currentLengths);
        choice.bits = splitBits;
        guide = alone;
        if (canJoin) {
            BlockFrequencies merged = current.frequencies;
            merged.add(choice.frequencies);
            const CodeLengths mergedLengths = blockCodeLengths(merged, true);
            const std::uint64_t joinBits = blockBits(merged, mergedLengths, written);
            if (joinBits <= splitBits) {
                choice.join = true;
                choice.bits = joinBits;
                guide = mergedLengths;
            }
        }
        choice.commands = std::move(parse.commands);
        choice.endState = parse.endState;
        if (!best || choice.bits < best->bits) {
            best = std::move(choice);
            idle = 0;
        } else {
            ++idle;
        }
    }
    return std::move(*best);
}

void writePending(BitWriter& out, const PendingBlock& block, std::optional<CodeLengths>& written,
                  bool announceNext, CompressionTrace* trace) {
    if (trace != nullptr) {
        trace->commands.insert(trace->commands.end(), block.commands.begin(), block.commands.end());
        ++trace->tables;
    }
    const CodeLengths lengths = blockCodeLengths(block.frequencies, announceNext);
    const EncodedLengthTable table = encodeLengthTable(lengths, written ? &*written : nullptr);
    writeBlock(out, block.commands, lengths, table, announceNext);
    written = lengths;
}

}  // namespace

std::vector<std::uint8_t> compress20(std::span<const std::uint8_t> data) {
    return compress20(data, nullptr);
}

std::vector<std::uint8_t> compress20(std::span<const std::uint8_t> data, CompressionTrace* trace) {
    if (data.size() > 0xFFFFFFFFu) {
        throw std::length_error("more than 4 GiB to compress");  // positions are 32-bit, as in the format
    }
    BitWriter out;
    if (trace != nullptr) {
        *trace = CompressionTrace{};
    }
    if (data.empty()) {
        // The decoder reads a table before it looks at the size; give it a valid one.
        const CodeLengths none{};
        writeLengthTable(out, encodeLengthTable(none, nullptr));
        if (trace != nullptr) {
            trace->tables = 1;
        }
        return out.finish();
    }
    MatchFinder finder(data, lz20::kMaxDistance, kSearchDepth, lz20::kLongestMatch);
    RepeatState state;
    std::optional<CodeLengths> written;
    PendingBlock current;
    const auto size = static_cast<std::uint32_t>(data.size());
    for (std::uint32_t begin = 0; begin < size; begin += kSegmentSize) {
        const std::uint32_t end = std::min(size, begin + kSegmentSize);
        const BlockMatches matches = findSegmentMatches(finder, begin, end);
        SegmentChoice choice =
            parseSegment(data, matches, begin, end, state, current, written ? &*written : nullptr);
        if (!choice.join && !current.empty()) {
            writePending(out, current, written, true, trace);
            current = PendingBlock{};
        }
        current.commands.insert(current.commands.end(), choice.commands.begin(), choice.commands.end());
        current.frequencies.add(choice.frequencies);
        current.inputBytes += end - begin;
        state = choice.endState;
    }
    writePending(out, current, written, false, trace);
    return out.finish();
}

}  // namespace packer
