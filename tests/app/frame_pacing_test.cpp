#include "app/frame_pacing.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FramePacing, HostsGet30FramesDoubledOnBatteryAndAGivenDelayHolds) {
    struct Case {
        bool hosted;
        std::optional<std::uint32_t> given;
        bool onBattery;
        std::optional<std::uint32_t> delay;
    };
    const Case cases[] = {
        {true, std::nullopt, false, 33333u},
        {true, std::nullopt, true, 66666u},
        {true, 20000u, true, 20000u},
        {true, 0u, true, 0u},
        {false, std::nullopt, false, std::nullopt},  // /s and /t: as fast as the display takes them
        {false, std::nullopt, true, 33333u},         // ... but 30 a second on battery
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::frameDelayUs(c.hosted, c.given, c.onBattery), c.delay)
            << c.hosted << " " << c.given.value_or(99) << " " << c.onBattery;
    }
}

}  // namespace
