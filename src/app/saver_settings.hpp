#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/default_settings.hpp"

namespace platform {
class RegistryKey;
}

namespace app {

// The user's choices, in the order they are kept.
struct SaverSettings {
    bool showFps = false;
    bool exitOnMouseMove = false;
    bool showTime = false;
    bool music = false;
    bool sfx = false;
    std::int32_t musicVolume = 0;  // 1..100, all sound
    std::int32_t width = 0;        // full-screen mode
    std::int32_t height = 0;
    std::int32_t bitCount = 0;  // 16 or 32
    std::int32_t fsaa = 0;      // antialiasing samples: 0 none, else 2..16
    bool useDesktopSettings = false;
    bool clock24h = false;
    std::uint8_t gamma = 0;  // percent, 10..200; 100 is neutral

    friend bool operator==(const SaverSettings&, const SaverSettings&) = default;
};

SaverSettings settingsFromDefaults(const media::DefaultsBlock& defaults);

// Below HKEY_CURRENT_USER.
inline constexpr std::string_view kSettingsKey = "Software\\Velkaro Studio\\Gravemoor 3D Screensaver";

// Reads the stored values over `settings`. Booleans are stored as 2 (true) and 1 (false); any
// other value, 0 or a missing one leaves the field as it is, and so does 0 for the numbers.
// Values are not range-checked: the display mode is matched against the hardware later.
void readSettings(const std::string& registryPath, SaverSettings& settings);
// Puts all thirteen values into an open key; the caller writes the file.
void writeSettings(platform::RegistryKey& key, const SaverSettings& settings);
// Writes all thirteen values to the file in one write; false (with the reason) when the file
// could not be saved.
bool writeSettings(const std::string& registryPath, const SaverSettings& settings,
                   std::string* error = nullptr);

// The 2/1 boolean convention, for settings added by derived savers.
void readFlag(const platform::RegistryKey& key, std::string_view name, bool& field);
void writeFlag(platform::RegistryKey& key, std::string_view name, bool value);

}  // namespace app
