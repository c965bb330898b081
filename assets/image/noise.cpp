/*
 * Produces repeatable randomness in two ways. Random is a sequence, so its results depend on the
 * order of calls, while the noise functions hash their coordinates and seed and keep no state.
 */
#include "assets/image/noise.hpp"

#include <cmath>

namespace assets {

std::uint64_t Random::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::uniform() {
    // Keeps the top 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

float Random::uniform(float low, float high) {
    return low + (high - low) * uniform();
}

int Random::below(int n) {
    // Returns without drawing, so the sequence does not advance.
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

namespace {

float lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Unsigned arithmetic makes negative coordinates wrap in a defined way.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

float smooth(float t) {
    // The slope is zero at 0 and 1, which hides the seams between cells.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed) {
    // Floor, not truncation, keeps cells even below zero: -0.25 lies in cell -1 at 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float a = lattice(ix, iy, seed);
    const float b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed);
    const float d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // The seed shifts per octave so that layers use different lattices.
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing restores the 0..1 range.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace assets
