/*
 * Moves the settings record between memory and the registry file by walking the media layer's
 * field tables, so the names and stored forms are kept in one place. Reading opens its own key;
 * writing either fills a key that the caller holds open and flushes, or opens, fills and flushes
 * one itself.
 */
#include "app/saver_settings.hpp"

#include "platform/registry_file.hpp"

namespace app {
namespace {

constexpr std::uint32_t kTrue = media::kStoredTrue;
constexpr std::uint32_t kFalse = media::kStoredFalse;

// The buffer is zeroed before every read, so a missing value reads as 0.
std::uint32_t readValue(const platform::RegistryKey& key, std::string_view name) {
    std::uint32_t value = 0;
    if (!key.queryDword(name, value)) {
        value = 0;
    }
    return value;
}

}  // namespace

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
    // When the key cannot be opened, `s` keeps what the caller put there, so it should hold usable
    // defaults beforehand.
    if (!key.create(registryPath, kSettingsKey, platform::RegistryAccess::Read)) {
        return;
    }
    for (const media::SettingField& field : media::settingFields()) {
        media::putValue(field, s, readValue(key, field.name), false);
    }
    key.close();
}

void writeSettings(platform::RegistryKey& key, const SaverSettings& s) {
    for (const media::SettingField* field : media::settingWriteOrder()) {
        key.setDword(field->name, media::storedValue(*field, s));
    }
}

bool writeSettings(const std::string& registryPath, const SaverSettings& s, std::string* error) {
    platform::RegistryKey key;
    bool saved = key.create(registryPath, kSettingsKey, platform::RegistryAccess::Write);
    if (saved) {
        writeSettings(key, s);
        saved = key.flush();
    }
    // A failed open and a failed flush both end here; a caller that needs no reason passes null.
    if (!saved && error != nullptr) {
        *error = key.error();
    }
    return saved;
}

}  // namespace app
