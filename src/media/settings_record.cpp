/*
 * Describes the user settings as one table of fields, each tying a stored name and a defaults key
 * to a pointer to the record member that holds the value. The table itself stands in reading
 * order; the writing and defaults orders are arrays of pointers into it, built at compile time, so
 * the three sequences share the same descriptors. storedValue turns a member into its stored
 * number and putValue goes the other way, both picking the member pointer by the field's type.
 */
#include "media/settings_record.hpp"

namespace media {
namespace {

using R = SettingsRecord;
using T = SettingType;

constexpr std::uint32_t kTrue = kStoredTrue;
constexpr std::uint32_t kFalse = kStoredFalse;

// In the order the store reads them.
constexpr SettingField kFields[kSettingFieldCount] = {
    {"ShowFPS", "ShowFPS", T::Flag, 0, 0, &R::showFps},
    {"DigClock_24H", "DigClock_24H", T::Flag, 0, 0, &R::clock24h},
    {"GmCntrl", "GammControl", T::Byte, 10, 200, nullptr, nullptr, &R::gamma},
    {"ShowTime", "ShowTime", T::Flag, 0, 0, &R::showTime},
    {"ExitOnMouseMove", "ExitOnMouseMove", T::Flag, 0, 0, &R::exitOnMouseMove},
    {"SFX", "SFX", T::Flag, 0, 0, &R::sfx},
    {"Music", "Music", T::Flag, 0, 0, &R::music},
    {"MusicVolume", "MusicVolume", T::Number, 1, 100, nullptr, &R::musicVolume},
    {"UseDesktopSettings", "UseDktpSet", T::Flag, 0, 0, &R::useDesktopSettings},
    {"Height", "MH", T::Number, 0, 0, nullptr, &R::height},
    {"Width", "MW", T::Number, 0, 0, nullptr, &R::width},
    {"BitCount", "MBitCount", T::Number, 0, 0, nullptr, &R::bitCount},
    {"FSAA", "FSAA", T::Number, 0, 0, nullptr, &R::fsaa},
};

// Positions in kFields, so both lists must keep the same sequence: a field moved in one alone
// would make the orders below point at the wrong entries.
enum Index : std::size_t {
    kShowFps,
    kClock24h,
    kGamma,
    kShowTime,
    kExitOnMouseMove,
    kSfx,
    kMusic,
    kMusicVolume,
    kUseDesktop,
    kHeight,
    kWidth,
    kBitCount,
    kFsaa
};

// An index left out of the list becomes 0, so kShowFps would then appear twice and another field
// would be missing.
constexpr SettingFieldOrder order(std::array<Index, kSettingFieldCount> indices) {
    SettingFieldOrder out{};
    for (std::size_t i = 0; i < kSettingFieldCount; ++i) {
        out[i] = &kFields[indices[i]];
    }
    return out;
}

constexpr SettingFieldOrder kWriteOrder =
    order({kShowFps, kClock24h, kShowTime, kExitOnMouseMove, kSfx, kMusic, kUseDesktop, kGamma, kHeight,
           kWidth, kBitCount, kFsaa, kMusicVolume});

constexpr SettingFieldOrder kDefaultsOrder =
    order({kClock24h, kExitOnMouseMove, kFsaa, kGamma, kBitCount, kHeight, kWidth, kMusic, kSfx, kMusicVolume,
           kShowFps, kShowTime, kUseDesktop});

}  // namespace

std::span<const SettingField> settingFields() {
    return kFields;
}

const SettingFieldOrder& settingWriteOrder() {
    return kWriteOrder;
}

const SettingFieldOrder& settingDefaultsOrder() {
    return kDefaultsOrder;
}

// The comparison is exact, case included. The result points into the static table and stays valid
// for the life of the program.
const SettingField* settingField(std::string_view name) {
    for (const SettingField& f : kFields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

std::uint32_t storedValue(const SettingField& field, const SettingsRecord& record) {
    switch (field.type) {
        case T::Flag:
            return record.*field.flag ? kTrue : kFalse;
        case T::Number:
            // A negative number wraps: -1 is stored as 4294967295.
            return static_cast<std::uint32_t>(record.*field.number);
        case T::Byte:
            return record.*field.byte;
    }
    return 0;
}

void putValue(const SettingField& field, SettingsRecord& record, std::int64_t value, bool fromDefaults) {
    // This is why false is stored as 1: a stored 0 counts as no value.
    if (!fromDefaults && value == 0) {
        return;
    }
    switch (field.type) {
        case T::Flag:
            if (fromDefaults) {
                record.*field.flag = value != 0;
            } else if (value == kTrue || value == kFalse) {
                record.*field.flag = value == kTrue;
            }
            break;
        case T::Number:
            record.*field.number = static_cast<std::int32_t>(value);
            break;
        case T::Byte:
            // Keeps the low eight bits, so 300 becomes 44. The field's min and max are not applied
            // here.
            record.*field.byte = static_cast<std::uint8_t>(value & 0xFF);
            break;
    }
}

}  // namespace media
