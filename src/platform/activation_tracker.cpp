/*
 * Holds the windows that have focus now and lets poll() report a change once it has settled. A
 * gain is reported at the next poll, a loss after grace_ milliseconds without a focused window.
 */
#include "platform/activation_tracker.hpp"

#include <algorithm>

#include "platform/clock.hpp"

namespace platform {

void ActivationTracker::focusGained(WindowId window, std::uint32_t) {
    if (std::find(focused_.begin(), focused_.end(), window) == focused_.end()) {
        focused_.push_back(window);
    }
    lossPending_ = false;
}

void ActivationTracker::focusLost(WindowId window, std::uint32_t now) {
    std::erase(focused_, window);
    // A second loss while one is pending must not restart the grace period.
    if (focused_.empty() && reportedActive_ && !lossPending_) {
        lossPending_ = true;
        lossTime_ = now;
    }
}

std::optional<bool> ActivationTracker::poll(std::uint32_t now) {
    if (!focused_.empty()) {
        lossPending_ = false;
        if (!reportedActive_) {
            reportedActive_ = true;
            return true;
        }
        return std::nullopt;
    }
    if (lossPending_ && elapsedMilliseconds(now, lossTime_) >= grace_) {
        lossPending_ = false;
        reportedActive_ = false;
        return false;
    }
    return std::nullopt;
}

}  // namespace platform
