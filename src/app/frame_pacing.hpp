#pragma once

#include <cstdint>
#include <optional>

namespace app {

// A host's run draws 30 frames a second unless the host gives -delay, as XScreenSaver's GL hacks do.
inline constexpr std::uint32_t kDefaultHostedDelayUs = 33333;
// At most 30 frames a second for a saver of our own on battery.
inline constexpr std::uint32_t kBatteryDelayUs = 33333;

// The least time from one frame to the next, in microseconds; nothing: as fast as the display
// takes them. A host's given delay always holds; on battery a host's default doubles and a saver
// of our own (/s, /t) is held to 30 frames a second.
std::optional<std::uint32_t> frameDelayUs(bool hosted, std::optional<std::uint32_t> givenDelayUs,
                                          bool onBattery);

}  // namespace app
