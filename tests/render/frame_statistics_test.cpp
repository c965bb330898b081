/*
 * Checks the summary of frame times and its printed line, the numbered picture paths, and the
 * reading of the process's peak memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/frame_statistics.hpp"

namespace {

// The times sum to 210, so the mean is 210 / 20 = 10.5. The median averages the two middle values,
// 10 and 11; the 95th percentile is the value at rank 0.95 * 20 = 19. The 50 ms of processor time
// give 2.5 a frame.
TEST(FrameStatistics, MeanMedianAndNearestRankPercentile) {
    std::vector<double> times;
    for (int i = 20; i >= 1; --i) {
        times.push_back(i);  // 1..20 ms, given out of order
    }
    const render::FrameStatistics s = render::summarise(times, 50.0);
    EXPECT_EQ(s.frames, 20u);
    EXPECT_DOUBLE_EQ(s.meanMs, 10.5);
    EXPECT_DOUBLE_EQ(s.medianMs, 10.5);
    EXPECT_DOUBLE_EQ(s.p95Ms, 19.0);
    EXPECT_DOUBLE_EQ(s.cpuMsPerFrame, 2.5);
    EXPECT_EQ(render::benchmarkLine(s),
              "frames 20 mean 10.50 ms median 10.50 ms p95 19.00 ms cpu 2.50 ms/frame");
    const render::FrameStatistics one = render::summarise({7.0}, 1.0);
    EXPECT_DOUBLE_EQ(one.p95Ms, 7.0);
    EXPECT_DOUBLE_EQ(one.medianMs, 7.0);
    EXPECT_EQ(render::summarise({}, 3.0).frames, 0u);
    EXPECT_EQ(render::framePath("out", 42), "out/frame_0042.png");
    EXPECT_EQ(render::framePath("out/", 7), "out/frame_0007.png");
}

TEST(FrameStatistics, PeakResidentCountsMemoryOnceTouchedEvenAfterItIsFreed) {
    const double before = render::peakResidentMb();
    {
        std::vector<std::uint8_t> touched(64u << 20, 0);
        touched[touched.size() - 1] = 1;
        // Memory counts as resident only once its pages are touched, so all 64 MiB are written.
        std::fill(touched.begin(), touched.end(), std::uint8_t{7});
        EXPECT_EQ(touched[12345], 7);
    }
    // The peak does not fall when the block is freed. The 4 MB of slack allow for an earlier peak
    // slightly above what was in use when the block was made.
    EXPECT_GE(render::peakResidentMb(), before + 60.0);
}

}  // namespace
