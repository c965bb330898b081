/*
 * Settles the frame delay by precedence: a given delay, zero included, then the host's default,
 * then the battery limit.
 */
#include "app/frame_pacing.hpp"

namespace app {

std::optional<std::uint32_t> frameDelayUs(bool hosted, std::optional<std::uint32_t> givenDelayUs,
                                          bool onBattery) {
    if (givenDelayUs) {
        return givenDelayUs;
    }
    if (hosted) {
        // On battery this is 66666 microseconds, about 15 frames a second.
        return onBattery ? 2 * kDefaultHostedDelayUs : kDefaultHostedDelayUs;
    }
    if (onBattery) {
        return kBatteryDelayUs;
    }
    return std::nullopt;
}

}  // namespace app
