#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "media/settings_record.hpp"

namespace media {

struct SettingPair {
    std::string key;
    std::string value;
};

// Shows one of the reader's two messages (UTF-8 text and caption); it returns once the user has
// seen it.
using SettingsNotice = std::function<void(std::string_view text, std::string_view caption)>;

// The shipped defaults, resource "CustomData" 487: lines of `key = value;` with comments after
// the `;`. Bytes up to 32 and from 0x80 up are removed from every line before it is read, so
// blanks, tabs and non-ASCII comment text vanish.
class DefaultSettingsText {
  public:
    static constexpr std::size_t kMaxPairs = 100;

    explicit DefaultSettingsText(SettingsNotice notice = {}) : notice_(std::move(notice)) {}

    // Replaces the pairs with those of `text`. Lines end at CR (one LF after it is part of the
    // line end); a line without `=` is reported and kept whole as key and value.
    void parseDefaults(const std::uint8_t* text, std::size_t length);
    // Parses the resource; a missing one gives no pairs.
    bool parseResource();

    // The value of the first pair whose key matches in any case; "" after reporting the key as
    // missing.
    std::string lookupSetting(std::string_view key) const;
    // "true" 1, "false" 0 (exactly so), else the leading signed decimal number, 0 for none.
    std::int32_t settingAsInt(std::string_view key) const;

    std::size_t count() const { return count_; }
    const SettingPair& pair(std::size_t index) const { return pairs_.at(index); }

  private:
    SettingsNotice notice_;
    std::array<SettingPair, kMaxPairs> pairs_;
    std::size_t count_ = 0;
};

struct LoadedDefaults {
    SettingsRecord block;
    std::uint8_t fireRendering = 0;  // 1 for any non-zero "PS_Fire"
};

// Looks every default up (a missing key is reported once, in the reader's fixed order) and
// converts it.
LoadedDefaults loadDefaults(const DefaultSettingsText& text);

// The texts of the two messages.
inline constexpr std::string_view kBadFormatMessage = "неправильный формат файла def_settings.txt";
inline constexpr std::string_view kMissingKeyMessage = "Не найден параметр в файле def_settings.txt";

}  // namespace media
