#include <gtest/gtest.h>

#include "assets/village/ground_grid.hpp"

namespace {

// The lane is built in lengths whose ends may lie inside, across or wholly outside the fine core;
// each length's rows must still run strictly forward from its start to its end.
TEST(GridAxis, RunsStrictlyFromStartToEndWhereverTheCoreLies) {
    const struct {
        float min, max, coreMin, coreMax;
    } cases[] = {
        {-3795, -3195, -2400, 2700},  // wholly before the core
        {-2595, -1995, -2400, 2700},  // across its start
        {-1995, -1395, -2400, 2700},  // inside it
        {2405, 3005, -2400, 2700},    // across its end
        {3005, 3605, -2400, 2700},    // wholly after it
        {-100, 100, -100, 100},       // exactly the core
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const std::vector<float> axis = assets::village::gridAxis(c.min, c.max, c.coreMin, c.coreMax, 30, 90);
        ASSERT_GE(axis.size(), 2u);
        EXPECT_EQ(axis.front(), c.min);
        EXPECT_EQ(axis.back(), c.max);
        for (std::size_t i = 1; i < axis.size(); ++i) {
            ASSERT_GT(axis[i], axis[i - 1]);
            ASSERT_LE(axis[i] - axis[i - 1], 90.0f + 1e-3f);
        }
    }
}

}  // namespace
