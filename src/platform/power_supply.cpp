/*
 * Finds out on a background thread whether the machine runs on battery. Each round asks UPower
 * over D-Bus if the options say so, and reads the power supply folder when that gives no answer.
 * The result goes into `onBattery_`, `answers_` counts the rounds, and the thread then sleeps for
 * the period or until the destructor wakes it.
 */
#include "platform/power_supply.hpp"

#include <gio/gio.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The first line of a small attribute file; empty when it cannot be read.
std::string attribute(const fs::path& supply, const char* name) {
    std::ifstream in(supply / name);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

bool onBatteryBySupplyFolder(const std::string& folder) {
    bool lineSeen = false;
    bool lineOnline = false;
    bool discharging = false;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields no entries, and the answer is false.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const fs::path supply = entry.path();
        const std::string type = attribute(supply, "type");
        if (type == "Mains" || type.starts_with("USB")) {
            lineSeen = true;
            lineOnline = lineOnline || attribute(supply, "online") == "1";
        } else if (type == "Battery" && attribute(supply, "scope") != "Device") {
            // Scope "Device" marks the battery of a peripheral such as a mouse, which says nothing
            // about the machine. A battery without a scope file counts.
            discharging = discharging || attribute(supply, "status") == "Discharging";
        }
    }
    // All three must agree: mains offline with a discharging battery is true, but one online USB
    // supply makes it false, and so does a folder listing no line supply at all.
    return lineSeen && !lineOnline && discharging;
}

std::optional<bool> upowerOnBattery(std::chrono::milliseconds timeout, GCancellable* cancel) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, cancel, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // NO_AUTO_START makes the call fail when UPower is not running instead of launching it.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.UPower", "OnBattery"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<gint>(timeout.count()), cancel, &error);
    g_object_unref(bus);
    if (reply == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::optional<bool> answer;
    // Get wraps the property in a variant; any type but boolean leaves the answer unset, so the
    // caller falls back.
    if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
        answer = g_variant_get_boolean(value) != FALSE;
    }
    if (value != nullptr) {
        g_variant_unref(value);
    }
    g_variant_unref(reply);
    return answer;
}

PowerWatch::PowerWatch(PowerWatchOptions options)
    : options_(std::move(options)), cancel_(g_cancellable_new()) {
    // Started in the body, when every member is constructed, because watch uses them at once.
    thread_ = std::thread([this] { watch(); });
}

PowerWatch::~PowerWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short a D-Bus call in progress, which could otherwise hold up the join for seconds. The
    // cancellable is released only after the join, as the thread still uses it.
    g_cancellable_cancel(cancel_);
    wake_.notify_all();
    thread_.join();
    g_object_unref(cancel_);
}

void PowerWatch::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The queries run unlocked so that the destructor can set `stopping_` meanwhile.
        lock.unlock();
        std::optional<bool> answer;
        if (options_.askUPower) {
            answer = upowerOnBattery(std::chrono::milliseconds(3000), cancel_);
        }
        if (!answer) {
            answer = onBatteryBySupplyFolder(options_.supplyFolder);
        }
        onBattery_.store(*answer, std::memory_order_relaxed);
        answers_.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
        // The predicate is checked before sleeping, so a stop requested during the query is not
        // missed.
        wake_.wait_for(lock, options_.period, [this] { return stopping_; });
    }
}

}  // namespace platform
