/*
 * Advances one shared 32-bit state, wrapping modulo 2^32, for every number drawn.
 */
#include "math/random.hpp"

namespace math {

namespace {
std::uint32_t state = 1;
}

void srand(std::uint32_t seed) {
    state = seed;
}

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

float frand() {
    return static_cast<float>(rand()) / static_cast<float>(kRandMax);
}

int randomIndex(int n) {
    if (n <= 0) {
        return 0;
    }
    // A draw of 32767 makes frand() 1, so n = 6 gives 6, clamped to 5.
    const int k = static_cast<int>(frand() * static_cast<float>(n));
    return k >= n ? n - 1 : k;
}

}  // namespace math
