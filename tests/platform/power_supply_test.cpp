/*
 * Checks how the power state is read from a folder of supplies and how a running watch follows it.
 * The fixture builds such a folder in the layout of Linux's /sys/class/power_supply: a subfolder
 * for each supply, holding files of one line. The table test rebuilds it for each case and asks
 * once, while the watch test rewrites it under a live PowerWatch. The last test needs no fixture,
 * as it checks only that a watch answers and stops promptly.
 */
#include "platform/power_supply.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using Supply = std::map<std::string, std::string>;  // attribute file -> its line

class PowerSupplyFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests run side by side in separate processes do
        // not share a folder. Clearing it first removes what a broken-off run left.
        folder = fs::temp_directory_path() /
                 ("gravemoor-power-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes or overwrites the named attributes of one supply. Files it is not given stay as they
    // were, so a supply can be changed in place but not emptied this way.
    void put(const std::string& name, const Supply& attributes) {
        fs::create_directories(folder / name);
        for (const auto& [file, line] : attributes) {
            std::ofstream(folder / name / file) << line << "\n";
        }
    }
    fs::path folder;
};

const Supply kMainsOnline{{"type", "Mains"}, {"online", "1"}};
const Supply kMainsOffline{{"type", "Mains"}, {"online", "0"}};
const Supply kUsbOffline{{"type", "USB"}, {"online", "0"}};
const Supply kDischarging{{"type", "Battery"}, {"status", "Discharging"}, {"scope", "System"}};
const Supply kCharging{{"type", "Battery"}, {"status", "Charging"}};
// Differs from kDischarging only in its scope: a battery inside a peripheral says nothing about
// the computer's own power.
const Supply kMouseDischarging{{"type", "Battery"}, {"status", "Discharging"}, {"scope", "Device"}};

TEST_F(PowerSupplyFolder, OnBatteryOnlyWithTheLineOffAndABatteryDischarging) {
    struct Case {
        const char* name;
        std::map<std::string, Supply> supplies;
        bool onBattery;
    };
    // True needs a line at 0, no line at 1 and a system battery discharging. AC 0 with BAT0
    // discharging is true; a USB line at 1 beside them makes it false, and so does taking the AC
    // entry away.
    const Case cases[] = {
        {"no supplies at all (a desktop)", {}, false},
        {"mains only", {{"AC", kMainsOnline}}, false},
        {"laptop on mains", {{"AC", kMainsOnline}, {"BAT0", kCharging}}, false},
        {"laptop unplugged", {{"AC", kMainsOffline}, {"BAT0", kDischarging}}, true},
        {"usb-c unplugged", {{"ucsi-source-psy-1", kUsbOffline}, {"BAT1", kDischarging}}, true},
        {"one line still online",
         {{"AC", kMainsOffline}, {"USB", kMainsOnline}, {"BAT0", kDischarging}},
         false},
        {"unplugged but charging reported", {{"AC", kMainsOffline}, {"BAT0", kCharging}}, false},
        {"a mouse's battery", {{"AC", kMainsOffline}, {"hidpp_battery_0", kMouseDischarging}}, false},
        {"battery without a line", {{"BAT0", kDischarging}}, false},
        {"files missing", {{"AC", {{"type", "Mains"}}}, {"BAT0", {{"type", "Battery"}}}}, false},
    };
    for (const Case& c : cases) {
        // put() only adds, so without this the AC of one case would still be there in "battery
        // without a line".
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, attributes] : c.supplies) {
            put(name, attributes);
        }
        EXPECT_EQ(platform::onBatteryBySupplyFolder(folder.string()), c.onBattery) << c.name;
    }
    EXPECT_FALSE(platform::onBatteryBySupplyFolder((folder / "no-such-folder").string()));
}

TEST_F(PowerSupplyFolder, TheWatchFollowsAChange) {
    put("AC", kMainsOnline);
    put("BAT0", kCharging);
    platform::PowerWatchOptions options;
    // Keeps the answer to the test's folder; UPower would report the state of the machine running
    // the test.
    options.askUPower = false;
    options.supplyFolder = folder.string();
    options.period = std::chrono::milliseconds(20);
    platform::PowerWatch watch(options);
    // Waits up to about 5 s (500 sleeps of 10 ms) for the wanted state. A state counts only once
    // answers() is above 0, so that waitFor(false) cannot pass on a value from before the first
    // reading.
    auto waitFor = [&](bool wanted) {
        for (int i = 0; i < 500 && (watch.answers() == 0 || watch.onBattery() != wanted); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return watch.onBattery() == wanted && watch.answers() > 0;
    };
    EXPECT_TRUE(waitFor(false));
    // The watch may read between these two writes and find the line off but the battery still
    // charging. That is not yet on battery, so waitFor simply goes on.
    put("AC", kMainsOffline);
    put("BAT0", kDischarging);
    EXPECT_TRUE(waitFor(true));
    // BAT0 is still discharging here; the line coming back is enough to end the battery state.
    put("AC", kMainsOnline);
    EXPECT_TRUE(waitFor(false));
}

// Whether or not this machine has a system bus and UPower, the watch answers and ends at once.
TEST(PowerWatch, EndsAtOnceThoughItWaitsLong) {
    platform::PowerWatchOptions options;
    options.askUPower = true;
    options.supplyFolder = "/nonexistent";
    // With an hour between readings, the test passes only if the first answer does not wait for
    // the period and the destructor cuts the wait short.
    options.period = std::chrono::hours(1);
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block ends the watch before the clock is read again, so the 5 s limit covers
        // its destruction as well as its first answer.
        platform::PowerWatch watch(options);
        for (int i = 0; i < 4000 && watch.answers() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(watch.answers(), 0u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
