#include "platform/termination_signal.hpp"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<bool> terminated{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void onTerminationSignal(int) {
    terminated.store(true, std::memory_order_relaxed);
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool terminationRequested() {
    return terminated.load(std::memory_order_relaxed);
}

}  // namespace platform
