#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace media {

// The user's choices: what the settings store reads and writes, what the dialog edits and what
// the shipped defaults text fills in. The scene saver keeps its own fire flag beside it.
struct SettingsRecord {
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

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// How a field is stored: a flag as 2 (true) or 1 (false), a number as itself, a byte as its low
// eight bits. A stored 0, or a value missing, leaves the field as it is.
enum class SettingType : std::uint8_t { Flag, Number, Byte };
inline constexpr std::uint32_t kStoredTrue = 2;
inline constexpr std::uint32_t kStoredFalse = 1;

// One field of the record: its value name in the settings file, the key of its default in the
// shipped defaults text, its type, the range the dialog offers (0 to 0 for none) and the field
// itself (the member of its type).
struct SettingField {
    std::string_view name;
    std::string_view defaultsKey;
    SettingType type;
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool SettingsRecord::*flag = nullptr;
    std::int32_t SettingsRecord::*number = nullptr;
    std::uint8_t SettingsRecord::*byte = nullptr;
};

inline constexpr std::size_t kSettingFieldCount = 13;
using SettingFieldOrder = std::array<const SettingField*, kSettingFieldCount>;

// The fields in the order the store reads them.
std::span<const SettingField> settingFields();
// The same fields in the order the store writes them, which differs.
const SettingFieldOrder& settingWriteOrder();
// The same fields in the order their defaults are looked up in the shipped text.
const SettingFieldOrder& settingDefaultsOrder();
// The field stored under `name` ("GmCntrl"); null for a name that is not one of them.
const SettingField* settingField(std::string_view name);

// The value a field of the record is stored as.
std::uint32_t storedValue(const SettingField& field, const SettingsRecord& record);
// A stored value, or with `fromDefaults` a value of the defaults text, taken into the record.
// A stored 0 leaves the field alone, and so does a stored flag other than 2 or 1; in the defaults
// text any value counts, and any non-zero flag is true.
void putValue(const SettingField& field, SettingsRecord& record, std::int64_t value, bool fromDefaults);

}  // namespace media
