#pragma once

#include <cstdint>

namespace platform {

// Milliseconds on a monotonic clock, wrapping at 2^32 like the Windows tick count the frame
// timing was designed around.
std::uint32_t timeGetTime();

// Milliseconds from `earlier` to `now` across the 32-bit wrap; a reading that went backwards
// gives 0, never a huge or negative span.
std::uint32_t elapsedMilliseconds(std::uint32_t now, std::uint32_t earlier);

void sleepMilliseconds(std::uint32_t ms);

}  // namespace platform
