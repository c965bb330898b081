/*
 * Reads a steady millisecond counter cut to 32 bits, measures spans between two readings and
 * blocks the calling thread.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t timeGetTime() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::uint32_t elapsedMilliseconds(std::uint32_t now, std::uint32_t earlier) {
    // Unsigned subtraction cancels the wrap: now 5 and earlier 0xFFFFFFFB give 10. Differences of
    // 2^31 or more turn negative and end as 0.
    const auto span = static_cast<std::int32_t>(now - earlier);
    return span > 0 ? static_cast<std::uint32_t>(span) : 0;
}

void sleepMilliseconds(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
