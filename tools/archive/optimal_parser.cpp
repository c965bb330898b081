/*
 * Chooses the commands for a segment as a cheapest path: nodes are byte boundaries, commands are
 * edges, and prices come from a set of code lengths. costsOfLengths scales those lengths,
 * SymbolPrices folds the extra bits into lookup tables, and parseOptimal relaxes edges from left
 * to right before tracing the path back. Each node remembers the repeat state of its cheapest path
 * only, so a dearer path whose old distances would pay off later is lost. Matches of `niceLength`
 * or more are jumped over whole to save work.
 */
#include "optimal_parser.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace packer {

namespace {

constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

// Computes the slot without a search; it has to agree with lz20::distanceSlot, which the writer
// uses. Between 4 and 0x3FFFF each power of two has two slots, told apart by the bit below the top
// one: 6 is binary 110, so top is 2 and the slot is 2 * 2 + 1 = 5. From 0x40000 on each slot spans
// 65536 values, so 0x50000 gives 37.
unsigned fastDistanceSlot(std::uint32_t value) {
    if (value < 4) {
        return value;
    }
    if (value >= 0x40000) {
        return 36 + ((value - 0x40000) >> 16);
    }
    const unsigned top = static_cast<unsigned>(std::bit_width(value)) - 1;
    return 2 * top + ((value >> (top - 1)) & 1);
}

// `from` and `command` describe the cheapest edge into this node, with `from` counted from the
// segment start. `state` is filled in only when the node is expanded.
struct Node {
    std::uint32_t cost = kUnreached;
    std::uint32_t from = 0;
    LzCommand command;
    RepeatState state;
};

// The ranges may overlap, which lets a match run longer than its distance, as in a run of one byte
// at distance 1.
std::uint32_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
    std::uint32_t len = 0;
    while (len < limit && a[len] == b[len]) {
        ++len;
    }
    return len;
}

}  // namespace

SymbolPrices::SymbolPrices(const SymbolCosts& cost) {
    // Symbol costs arrive already scaled, so raw extra bit counts need the same factor before they
    // are added.
    constexpr std::uint32_t bit = kPriceScale;
    for (std::size_t s = 0; s < literal.size(); ++s) {
        literal[s] = cost[s];
    }
    for (unsigned v = 0; v < 256; ++v) {
        const unsigned slot = lz20::kLengthSlot[v];
        // Indexed by coded value, not by length. The distance is left out because its price
        // depends on the match and is added during the parse.
        matchLength[v] = literal[lz20::kSymMatch + slot] + lz20::kLengthBits[slot] * bit;
        for (unsigned j = 0; j < 4; ++j) {
            // Each ring position has its own literal symbol, while the length slot is priced from
            // the repeat code that follows it.
            repeatLength[j][v] = literal[lz20::kSymOldDistance + j] +
                                 cost[lz20::kLiteralCount + lz20::kDistanceCount + slot] +
                                 lz20::kLengthBits[slot] * bit;
        }
    }
    for (unsigned d = 0; d < lz20::kDistanceCount; ++d) {
        distanceSlot[d] = cost[lz20::kLiteralCount + d] + lz20::kDistanceBits[d] * bit;
    }
    for (unsigned k = 0; k < 8; ++k) {
        shortSlot[k] = literal[lz20::kSymShortDistance + k] + lz20::kShortBits[k] * bit;
    }
}

// A length of 0 means the symbol has no code, not that it is free. Charging `absentBits` keeps
// such symbols possible without making them attractive; the next set of codes may include them.
SymbolCosts costsOfLengths(const CodeLengths& lengths, std::uint32_t absentBits) {
    SymbolCosts cost{};
    for (std::size_t s = 0; s < cost.size(); ++s) {
        cost[s] = (lengths[s] > 0 ? lengths[s] : absentBits) * kPriceScale;
    }
    return cost;
}

ParseResult parseOptimal(std::span<const std::uint8_t> data, std::uint32_t begin, std::uint32_t end,
                         const BlockMatches& matches, const SymbolPrices& prices, const RepeatState& start,
                         std::uint32_t niceLength) {
    const std::uint32_t n = end - begin;
    // One more node than bytes, so the segment end has a node too.
    std::vector<Node> nodes(std::size_t{n} + 1);
    nodes[0].cost = 0;
    nodes[0].state = start;

    std::uint32_t skipUntil = 0;  // positions inside a long match already taken are not expanded
    for (std::uint32_t i = 0; i < n; ++i) {
        Node& node = nodes[i];
        if (node.cost == kUnreached || i < skipUntil) {
            continue;
        }
        // Edges only lead forward, so nothing can improve this node any more and its state can be
        // settled now. The node at `from` was expanded earlier, so its state is final as well.
        if (i > 0) {
            node.state = nodes[node.from].state;
            const LzCommand& c = node.command;
            if (c.kind != LzCommand::Kind::Literal) {
                node.state.push(c.distance, c.length);
            }
        }
        const std::uint32_t pos = begin + i;
        const std::uint32_t remain = n - i;
        const std::uint8_t* const cur = data.data() + pos;
        const std::uint32_t base = node.cost;
        const RepeatState& state = node.state;

        const auto relax = [&](std::uint32_t length, std::uint32_t cost, const LzCommand& command) {
            Node& target = nodes[i + length];
            // On equal cost the command tried first stays.
            if (cost < target.cost) {
                target.cost = cost;
                target.from = i;
                target.command = command;
            }
        };

        {
            // A literal is always possible, so every expanded node reaches the next one and the
            // path cannot get stuck.
            LzCommand literal;
            literal.literal = *cur;
            relax(1, base + prices.literal[*cur], literal);
        }
        if (remain < 2) {
            continue;
        }

        // Matches at the remembered distances, and the plain repeat of the last match.
        std::uint32_t longestLength = 0;
        LzCommand longestCommand;
        std::uint32_t longestCost = 0;
        for (unsigned j = 0; j < 4; ++j) {
            const std::uint32_t d = state.distances[j];
            // `pos` counts from the start of the data, so old distances may reach back before the
            // segment but not before the first byte.
            if (d == 0 || d > pos) {
                continue;
            }
            const std::uint32_t minLen = lz20::minRepeatLength(d);
            // The plain repeat takes any length the last match had, up to the longest of all.
            const std::uint32_t reach = commonLength(cur, cur - d, std::min(lz20::kLongestMatch, remain));
            // A coded length is capped by its distance: at distance 100 it runs from 2 to 257. The
            // plain repeat codes no length, so it is checked against `reach`, which can be 260.
            const std::uint32_t len = std::min(reach, lz20::maxRepeatLength(d));
            if (j == 0 && state.lastLength >= 2 && state.lastLength <= reach) {
                LzCommand repeat;
                repeat.kind = LzCommand::Kind::RepeatLast;
                repeat.length = static_cast<std::uint16_t>(state.lastLength);
                repeat.distance = d;
                relax(state.lastLength, base + prices.literal[lz20::kSymRepeatLast], repeat);
            }
            if (len < minLen) {
                continue;
            }
            LzCommand command;
            command.kind = LzCommand::Kind::OldDistance;
            command.ring = static_cast<std::uint8_t>(j);
            command.distance = d;
            // Only the longest such match is kept, and its shorter lengths are not tried. This
            // differs from new distances below, where lengths under `niceLength` are still priced.
            if (len >= niceLength) {
                const std::uint32_t cost = base + prices.repeatLength[j][len - minLen];
                if (len > longestLength || (len == longestLength && cost < longestCost)) {
                    longestLength = len;
                    command.length = static_cast<std::uint16_t>(len);
                    longestCommand = command;
                    longestCost = cost;
                }
                continue;
            }
            for (std::uint32_t l = minLen; l <= len; ++l) {
                command.length = static_cast<std::uint16_t>(l);
                relax(l, base + prices.repeatLength[j][l - minLen], command);
            }
        }

        // Matches at new distances.
        std::uint32_t covered = 1;
        // Matches come in increasing length with the nearest distance for each, so lengths up to
        // `covered` already had a nearer source. Given length 5 at distance 40 and length 9 at
        // distance 3000, the first prices 3 to 5 and the second only 6 to 9.
        for (const Match& m : matches.at(pos)) {
            const std::uint32_t d = m.distance;
            if (m.length == 2) {
                if (d <= lz20::kMaxShortDistance) {
                    LzCommand command;
                    command.kind = LzCommand::Kind::ShortMatch;
                    command.length = 2;
                    command.distance = d;
                    relax(2, base + prices.shortSlot[lz20::shortSlot(d - 1)], command);
                }
                covered = std::max<std::uint32_t>(covered, 2);
                continue;
            }
            // Trimming to `remain` keeps a match that runs past the segment from relaxing a node
            // beyond the end.
            const std::uint32_t len = std::min({m.length, lz20::maxMatchLength(d), remain});
            const std::uint32_t minLen = std::max(lz20::minMatchLength(d), covered + 1);
            if (len < minLen) {
                continue;
            }
            const std::uint32_t distCost = prices.distanceSlot[fastDistanceSlot(d - 1)];
            // Price tables count from the distance's own minimum, not from `minLen`, which
            // `covered` may have raised.
            const std::uint32_t lenBase = lz20::minMatchLength(d);
            LzCommand command;
            command.kind = LzCommand::Kind::Match;
            command.distance = d;
            if (len >= niceLength) {
                const std::uint32_t cost = base + distCost + prices.matchLength[len - lenBase];
                if (len > longestLength || (len == longestLength && cost < longestCost)) {
                    longestLength = len;
                    command.length = static_cast<std::uint16_t>(len);
                    longestCommand = command;
                    longestCost = cost;
                }
            }
            const std::uint32_t shortEnough = std::min(len, niceLength - 1);
            for (std::uint32_t l = minLen; l <= shortEnough; ++l) {
                command.length = static_cast<std::uint16_t>(l);
                relax(l, base + distCost + prices.matchLength[l - lenBase], command);
            }
            covered = len;
        }
        if (longestLength > 0) {
            // The node at the far end is reached whether or not this edge wins, so the parse can
            // resume there. With i at 10 and a length of 200, nodes 11 to 209 are not expanded.
            relax(longestLength, longestCost, longestCommand);
            skipUntil = i + longestLength;
        }
    }

    ParseResult result;
    // Follows the cheapest edges back from the segment end, which yields the commands in reverse.
    for (std::uint32_t i = n; i > 0; i = nodes[i].from) {
        result.commands.push_back(nodes[i].command);
    }
    std::reverse(result.commands.begin(), result.commands.end());
    // The state after the last command: the final node may never have been expanded.
    RepeatState state = start;
    // Replays the chosen commands from `start`, by the same rule as in the main loop: literals
    // leave the state alone. The next segment has to begin with exactly this state.
    for (const LzCommand& c : result.commands) {
        if (c.kind != LzCommand::Kind::Literal) {
            state.push(c.distance, c.length);
        }
    }
    result.endState = state;
    return result;
}

}  // namespace packer
