#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace packer {

struct Match {
    std::uint32_t length;
    std::uint32_t distance;
};

// Finds earlier occurrences of the bytes at each position, over a window of up to 1 MiB, with
// binary trees hashed on the first three bytes (each tree keeps its strings in sorted order, so
// one descent yields the nearest occurrence for every length). Positions are visited in order,
// each exactly once, through `find` or `skip`.
class MatchFinder {
  public:
    // `maxDistance` below 2^20; `depth` bounds the nodes visited per position.
    MatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxDistance, unsigned depth,
                std::uint32_t maxLength);

    // Adds position `pos` and appends to `out` its matches of length 3 and more, in increasing
    // length, each with the smallest distance found for it. Also reports the nearest length-2
    // match within `shortReach` bytes first, when there is one.
    void find(std::uint32_t pos, std::uint32_t shortReach, std::vector<Match>& out);

    // Adds position `pos` without reporting.
    void skip(std::uint32_t pos);

  private:
    void insert(std::uint32_t pos, std::vector<Match>* out);

    std::span<const std::uint8_t> data_;
    std::uint32_t maxDistance_;
    std::uint32_t mask_;
    unsigned depth_;
    std::uint32_t maxLength_;
    unsigned hashBits_;
    std::vector<std::uint32_t> head2_;
    std::vector<std::uint32_t> head3_;
    std::vector<std::uint32_t> tree_;  // two children per window slot: smaller, larger
};

}  // namespace packer
