#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/event.hpp"

namespace platform {

// Turns the focus changes of single windows into the activation of the application as a whole.
// When focus moves from one of our windows to another, the desktop reports the loss of the first
// before the gain of the second; the loss only counts once no window of ours has taken the focus
// back within the grace period.
class ActivationTracker {
  public:
    explicit ActivationTracker(std::uint32_t graceMs = 250) : grace_(graceMs) {}

    void focusGained(WindowId window, std::uint32_t now);
    void focusLost(WindowId window, std::uint32_t now);
    void windowGone(WindowId window, std::uint32_t now) { focusLost(window, now); }

    // A settled change of the application's activation: true when it became active, false when
    // it lost activation. At most one change per call.
    std::optional<bool> poll(std::uint32_t now);

    bool active() const { return reportedActive_; }

  private:
    std::uint32_t grace_;
    std::vector<WindowId> focused_;
    bool reportedActive_ = false;
    bool lossPending_ = false;
    std::uint32_t lossTime_ = 0;
};

}  // namespace platform
