#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct _GCancellable;

namespace platform {

// Whether the machine runs on its battery, from a folder laid out as /sys/class/power_supply: one
// folder per supply with its "type" (Mains, USB, Battery, ...), "online" and "status". On battery
// means: a mains or USB supply is there and none is online, and a battery of the system (not a
// mouse's) is discharging. A machine without a battery never is.
bool onBatteryBySupplyFolder(const std::string& folder);

// UPower's OnBattery over the system bus, waiting at most `timeout` (less when `cancel`, if given,
// is cancelled); nothing when there is no bus or no UPower.
std::optional<bool> upowerOnBattery(std::chrono::milliseconds timeout, _GCancellable* cancel = nullptr);

struct PowerWatchOptions {
    bool askUPower = true;
    std::string supplyFolder = "/sys/class/power_supply";
    std::chrono::milliseconds period{20000};
};

// Asks again and again, on a thread of its own, so that no frame ever waits for the answer;
// `onBattery` only reads the last one (mains until the first is in).
class PowerWatch {
  public:
    explicit PowerWatch(PowerWatchOptions options);
    PowerWatch(const PowerWatch&) = delete;
    PowerWatch& operator=(const PowerWatch&) = delete;
    ~PowerWatch();

    bool onBattery() const { return onBattery_.load(std::memory_order_relaxed); }
    // How many answers have come in; for tests that wait for a change.
    unsigned answers() const { return answers_.load(std::memory_order_relaxed); }

  private:
    void watch();

    PowerWatchOptions options_;
    std::atomic<bool> onBattery_{false};
    std::atomic<unsigned> answers_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Cut short a question to UPower that is under way when the watch ends, so that a saver asked
    // to end never waits for the bus.
    _GCancellable* cancel_ = nullptr;
    std::thread thread_;
};

}  // namespace platform
