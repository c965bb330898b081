/*
 * Records termination signals in two atomics that ordinary code polls, so the handler itself does
 * nothing but store.
 */
#include "platform/termination_signal.hpp"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<bool> terminated{false};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "the number is set from a signal handler");

void onTerminationSignal(int signal) {
    int none = 0;
    // Succeeds only while the number is still 0: SIGTERM followed by SIGINT keeps SIGTERM.
    firstSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    terminated.store(true, std::memory_order_relaxed);
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume where they can, instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A closed terminal or a host's hang-up ends the saver the same orderly way.
    sigaction(SIGHUP, &action, nullptr);
}

int terminationSignal() {
    return firstSignal.load(std::memory_order_relaxed);
}

void endBySignal(int signal) {
    struct sigaction action {};
    // Without the default action back in place, raising the signal would only run the handler
    // again and the process would go on.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    std::raise(signal);
}

bool terminationRequested() {
    return terminated.load(std::memory_order_relaxed);
}

}  // namespace platform
