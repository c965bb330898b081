#include "app/saver_settings.hpp"

#include "platform/registry_file.hpp"

namespace app {
namespace {

constexpr std::uint32_t kTrue = 2;
constexpr std::uint32_t kFalse = 1;

// The buffer is zeroed before every read, so a missing value reads as 0.
std::uint32_t readValue(const platform::RegistryKey& key, std::string_view name) {
    std::uint32_t value = 0;
    if (!key.queryDword(name, value)) {
        value = 0;
    }
    return value;
}

void readNumber(const platform::RegistryKey& key, std::string_view name, std::int32_t& field) {
    if (const std::uint32_t v = readValue(key, name); v != 0) {
        field = static_cast<std::int32_t>(v);
    }
}

}  // namespace

SaverSettings settingsFromDefaults(const media::DefaultsBlock& d) {
    SaverSettings s;
    s.showFps = d.showFps != 0;
    s.exitOnMouseMove = d.exitOnMouseMove != 0;
    s.showTime = d.showTime != 0;
    s.music = d.music != 0;
    s.sfx = d.sfx != 0;
    s.musicVolume = d.musicVolume;
    s.width = d.width;
    s.height = d.height;
    s.bitCount = d.bitCount;
    s.fsaa = d.fsaa;
    s.useDesktopSettings = d.useDesktopSettings != 0;
    s.clock24h = d.clock24h != 0;
    s.gamma = d.gamma;
    return s;
}

void readFlag(const platform::RegistryKey& key, std::string_view name, bool& field) {
    const std::uint32_t v = readValue(key, name);
    if (v == kTrue) {
        field = true;
    } else if (v == kFalse) {
        field = false;
    }
}

void writeFlag(platform::RegistryKey& key, std::string_view name, bool value) {
    key.setDword(name, value ? kTrue : kFalse);
}

void readSettings(const std::string& registryPath, SaverSettings& s) {
    platform::RegistryKey key;
    if (!key.create(registryPath, kSettingsKey, platform::RegistryAccess::Read)) {
        return;
    }
    readFlag(key, "ShowFPS", s.showFps);
    readFlag(key, "DigClock_24H", s.clock24h);
    if (const std::uint32_t g = readValue(key, "GmCntrl"); g != 0) {
        s.gamma = static_cast<std::uint8_t>(g & 0xFF);
    }
    readFlag(key, "ShowTime", s.showTime);
    readFlag(key, "ExitOnMouseMove", s.exitOnMouseMove);
    readFlag(key, "SFX", s.sfx);
    readFlag(key, "Music", s.music);
    readNumber(key, "MusicVolume", s.musicVolume);
    readFlag(key, "UseDesktopSettings", s.useDesktopSettings);
    readNumber(key, "Height", s.height);
    readNumber(key, "Width", s.width);
    readNumber(key, "BitCount", s.bitCount);
    readNumber(key, "FSAA", s.fsaa);
    key.close();
}

void writeSettings(platform::RegistryKey& key, const SaverSettings& s) {
    writeFlag(key, "ShowFPS", s.showFps);
    writeFlag(key, "DigClock_24H", s.clock24h);
    writeFlag(key, "ShowTime", s.showTime);
    writeFlag(key, "ExitOnMouseMove", s.exitOnMouseMove);
    writeFlag(key, "SFX", s.sfx);
    writeFlag(key, "Music", s.music);
    writeFlag(key, "UseDesktopSettings", s.useDesktopSettings);
    key.setDword("GmCntrl", s.gamma);
    key.setDword("Height", static_cast<std::uint32_t>(s.height));
    key.setDword("Width", static_cast<std::uint32_t>(s.width));
    key.setDword("BitCount", static_cast<std::uint32_t>(s.bitCount));
    key.setDword("FSAA", static_cast<std::uint32_t>(s.fsaa));
    key.setDword("MusicVolume", static_cast<std::uint32_t>(s.musicVolume));
}

bool writeSettings(const std::string& registryPath, const SaverSettings& s, std::string* error) {
    platform::RegistryKey key;
    bool saved = key.create(registryPath, kSettingsKey, platform::RegistryAccess::Write);
    if (saved) {
        writeSettings(key, s);
        saved = key.flush();
    }
    if (!saved && error != nullptr) {
        *error = key.error();
    }
    return saved;
}

}  // namespace app
