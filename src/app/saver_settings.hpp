#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/settings_record.hpp"

namespace platform {
class RegistryKey;
}

namespace app {

using SaverSettings = media::SettingsRecord;

// Below HKEY_CURRENT_USER.
inline constexpr std::string_view kSettingsKey = "Software\\Velkaro Studio\\Gravemoor 3D Screensaver";

// Reads the stored values over `settings`, in the read order. Booleans are stored as 2 (true) and
// 1 (false); any other value, 0 or a missing one leaves the field as it is, and so does 0 for the
// numbers.
// Values are not range-checked: the display mode is matched against the hardware later.
void readSettings(const std::string& registryPath, SaverSettings& settings);
// Puts every field into an open key, in the write order; the caller writes the file.
void writeSettings(platform::RegistryKey& key, const SaverSettings& settings);
// Writes every field to the file in one write; false (with the reason) when the file
// could not be saved.
bool writeSettings(const std::string& registryPath, const SaverSettings& settings,
                   std::string* error = nullptr);

// The 2/1 boolean convention, for settings added by derived savers.
void readFlag(const platform::RegistryKey& key, std::string_view name, bool& field);
void writeFlag(platform::RegistryKey& key, std::string_view name, bool value);

}  // namespace app
