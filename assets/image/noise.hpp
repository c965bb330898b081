#pragma once

#include <cstdint>

namespace assets {

// A small seeded generator (SplitMix64): the same seed gives the same picture on every machine.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    float uniform();                       // [0, 1)
    float uniform(float low, float high);  // [low, high)
    int below(int n);                      // 0 .. n-1; 0 when n <= 0

  private:
    std::uint64_t state_;
};

// Smooth value noise on an integer lattice, 0..1, the same for the same (x, y, seed).
float valueNoise(float x, float y, std::uint32_t seed);
// Octaves of value noise, each at twice the frequency and half the weight; 0..1.
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

}  // namespace assets
