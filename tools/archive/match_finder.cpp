/*
 * Finds matches with one binary search tree per three-byte hash bucket, ordered by the strings at
 * the stored positions and with the newest position at the root. `find` and `skip` both end in
 * `insert`, where a single descent searches the old tree and rebuilds it under the new position.
 * Tree slots are reused cyclically, so positions must arrive in ascending order and the distance
 * check has to come before a node is read.
 */
#include "match_finder.hpp"

#include <algorithm>
#include <bit>

namespace packer {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr unsigned kMaxHash3Bits = 18;
constexpr unsigned kMinHash3Bits = 8;

// Reads three bytes, so the caller must know they exist. The top bits of the product are kept;
// `bits` must not be 0, as a shift by 32 is undefined.
std::uint32_t hash3(const std::uint8_t* p, unsigned bits) {
    const std::uint32_t v = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    return (v * 2654435761u) >> (32 - bits);
}

}  // namespace

MatchFinder::MatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxDistance, unsigned depth,
                         std::uint32_t maxLength)
    : data_(data), maxDistance_(maxDistance), depth_(depth), maxLength_(maxLength) {
    // The tree only needs a slot per position that can still be reached.
    const std::uint32_t reach =
        static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), maxDistance + 1u));
    // A power of two lets `pos & mask_` pick the slot: a reach of 1000 gives 1024 slots and mask
    // 1023. Positions within maxDistance of each other therefore never share one.
    const std::uint32_t slots = std::bit_ceil(std::max<std::uint32_t>(reach, 2));
    mask_ = slots - 1;
    tree_.assign(2 * std::size_t{slots}, kNone);
    head2_.assign(1u << 16, kNone);
    // Small entries get small tables: clearing them would cost more than the search.
    hashBits_ =
        std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(reach)), kMinHash3Bits, kMaxHash3Bits);
    head3_.assign(std::size_t{1} << hashBits_, kNone);
}

void MatchFinder::find(std::uint32_t pos, std::uint32_t shortReach, std::vector<Match>& out) {
    if (pos + 2 <= data_.size()) {
        const std::uint32_t key = data_[pos] | (std::uint32_t{data_[pos + 1]} << 8);
        // Has to be read before `insert`, which overwrites this entry with `pos` itself.
        const std::uint32_t last = head2_[key];
        if (last != kNone && pos - last <= shortReach) {
            out.push_back({2, pos - last});
        }
    }
    insert(pos, &out);
}

void MatchFinder::skip(std::uint32_t pos) {
    insert(pos, nullptr);
}

void MatchFinder::insert(std::uint32_t pos, std::vector<Match>* out) {
    const std::size_t available = data_.size() - pos;
    if (available >= 2) {
        head2_[data_[pos] | (std::uint32_t{data_[pos + 1]} << 8)] = pos;
    }
    // Too short to hash, so the last two positions never enter a tree.
    if (available < 3) {
        return;
    }
    const std::uint8_t* const cur = data_.data() + pos;
    const std::uint32_t limit = static_cast<std::uint32_t>(std::min<std::size_t>(available, maxLength_));
    const std::uint32_t h = hash3(cur, hashBits_);
    std::uint32_t candidate = head3_[h];
    head3_[h] = pos;

    // Descend from the newest string of the bucket, splitting the tree around `pos`: everything
    // smaller goes left of the new root, everything larger right.
    std::uint32_t* smaller = &tree_[2 * std::size_t{pos & mask_}];
    // `smaller` and `larger` are the two open links of the new tree. Each visited node is hung on
    // one of them, and that link then moves down into the node.
    std::uint32_t* larger = smaller + 1;
    std::uint32_t lenSmaller = 0;
    std::uint32_t lenLarger = 0;
    // Starting at 2 keeps hash collisions and two-byte matches out of the report.
    std::uint32_t best = 2;
    for (unsigned steps = depth_;; --steps) {
        // Children are older than their parent, so once one is too far its whole subtree is. Its
        // slot may already belong to a newer position. Running out of steps cuts off the remaining
        // nodes for good.
        if (candidate == kNone || pos - candidate > maxDistance_ || steps == 0) {
            *smaller = kNone;
            *larger = kNone;
            return;
        }
        std::uint32_t* const node = &tree_[2 * std::size_t{candidate & mask_}];
        const std::uint8_t* const old = data_.data() + candidate;
        // The candidate sorts between the closest smaller and larger strings met so far, so it
        // shares at least the shorter of their prefixes. With 5 and 3 bytes known, comparing
        // starts at index 3.
        std::uint32_t len = std::min(lenSmaller, lenLarger);
        while (len < limit && old[len] == cur[len]) {
            ++len;
        }
        if (len > best) {
            best = len;
            if (out != nullptr) {
                out->push_back({len, pos - candidate});
            }
        }
        // Must precede the comparison below, since at the end of the data cur[len] would be out of
        // bounds.
        if (len == limit) {
            // Equal as far as we look: the old node's subtrees become ours and it drops out.
            *smaller = node[0];
            *larger = node[1];
            return;
        }
        if (old[len] < cur[len]) {
            *smaller = candidate;
            // The old node and its left subtree are all smaller; only its right subtree can hold
            // strings on both sides of `pos`.
            smaller = node + 1;
            candidate = *smaller;
            lenSmaller = len;
        } else {
            *larger = candidate;
            larger = node;
            candidate = *larger;
            lenLarger = len;
        }
    }
}

}  // namespace packer
