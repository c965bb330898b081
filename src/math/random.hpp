#pragma once

#include <cstdint>

namespace math {

// The runtime's random generator as the system was designed around it: the same sequence as the
// Windows C runtime's rand() (x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF), seeded with 1
// until srand is called. One generator for the whole process, as there is one thread.
constexpr int kRandMax = 32767;

void srand(std::uint32_t seed);
int rand();

// rand() / 32767: a float in [0, 1], 1 included.
float frand();

// trunc(frand() x n), clamped to n - 1 so that it can index a table of n entries; 0 for n <= 0.
int randomIndex(int n);

}  // namespace math
