#include <gtest/gtest.h>

#include "math/random.hpp"

namespace {

TEST(Random, FollowsTheWindowsRuntimeSequence) {
    // The first values of the Windows C runtime's rand() after srand(1), and after srand(12345).
    math::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) {
        EXPECT_EQ(math::rand(), value);
    }
    math::srand(12345);
    EXPECT_EQ(math::rand(), 7584);
    EXPECT_EQ(math::rand(), 19164);
}

TEST(Random, FrandReachesOneAndIndexPicksAreClamped) {
    // Find a seed whose next value is the maximum, 32767.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        math::srand(seed);
        if (math::rand() == math::kRandMax) {
            break;
        }
    }
    math::srand(seed);
    EXPECT_EQ(math::frand(), 1.0f);
    math::srand(seed);
    EXPECT_EQ(math::randomIndex(4), 3);  // trunc(1.0 x 4) = 4 would run past a table of 4

    math::srand(7);
    for (int i = 0; i < 2000; ++i) {
        const float f = math::frand();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(math::randomIndex(0), 0);
}

}  // namespace
