/*
 * Turns the settings text into a fixed array of key and value pairs, then into numbers in a
 * settings record. Parsing must come first: the lookups search only the stored pairs, and
 * loadDefaults reads through settingAsInt, which calls lookupSetting. Problems go to the notice
 * callback, if one is set, and work carries on.
 */
#include "media/default_settings.hpp"

#include <climits>

#include "media/resources.hpp"
#include "platform/ascii.hpp"

namespace media {
namespace {

// Like the C runtime's atoi, but a number too large for 32 bits stops at the limit.
std::int32_t leadingNumber(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Stopping at 2^31 on every digit keeps the 64-bit value from overflowing however long the
        // number is. The limit is one above INT32_MAX so that -2147483648 survives; a positive
        // value is lowered afterwards.
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1) {
            value = static_cast<std::int64_t>(INT32_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

void DefaultSettingsText::parseDefaults(const std::uint8_t* text, std::size_t length) {
    count_ = 0;
    for (SettingPair& p : pairs_) {
        p = SettingPair{};
    }
    std::size_t pos = 0;
    while (pos < length) {
        std::string line;
        // Only CR ends a line. A lone LF is dropped like a blank, joining the text on either side
        // of it.
        while (pos < length && text[pos] != '\r') {
            // As signed bytes, everything from 0x80 up is negative and goes with the blanks.
            if (static_cast<signed char>(text[pos]) > 32) {
                line.push_back(static_cast<char>(text[pos]));
            }
            ++pos;
        }
        if (pos < length) {
            ++pos;  // the CR
            if (pos < length && text[pos] == '\n') {
                ++pos;
            }
        }
        // Cut before the search for `=`, so one inside a comment cannot split the line. "PS_Fire =
        // 1; a=b" is "PS_Fire=1;a=b" by now and becomes "PS_Fire=1".
        if (const std::size_t semicolon = line.find(';'); semicolon != std::string::npos) {
            line.resize(semicolon);
        }
        if (line.empty()) {
            continue;
        }
        SettingPair pair;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            if (notice_) {
                notice_(kBadFormatMessage, "");
            }
            pair.key = line;
            pair.value = line;
        } else {
            // The first `=` splits the line, so "a=b=c" gives key "a" and value "b=c".
            pair.key = line.substr(0, equals);
            pair.value = line.substr(equals + 1);
        }
        // Once the array is full, further lines are still read and can still raise the notice, but
        // are not stored.
        if (count_ < kMaxPairs) {
            pairs_[count_++] = std::move(pair);
        }
    }
}

bool DefaultSettingsText::parseResource() {
    ResourceView view;
    if (!findResource("CustomData", resource_id::kDefaultSettings, view)) {
        // Parsing nothing clears the pairs of an earlier call.
        parseDefaults(nullptr, 0);
        return false;
    }
    parseDefaults(view.data, view.size);
    return true;
}

std::string DefaultSettingsText::lookupSetting(std::string_view key) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (platform::equalsIgnoringAsciiCase(pairs_[i].key, key)) {
            return pairs_[i].value;
        }
    }
    if (notice_) {
        notice_(kMissingKeyMessage, key);
    }
    return {};
}

std::int32_t DefaultSettingsText::settingAsInt(std::string_view key) const {
    const std::string value = lookupSetting(key);
    if (value == "true") {
        return 1;
    }
    if (value == "false") {
        return 0;
    }
    // A missing key arrives here as an empty string and gives 0.
    return leadingNumber(value);
}

LoadedDefaults loadDefaults(const DefaultSettingsText& text) {
    LoadedDefaults d;
    d.fireRendering = text.settingAsInt("PS_Fire") != 0 ? 1 : 0;
    for (const SettingField* field : settingDefaultsOrder()) {
        putValue(*field, d.block, text.settingAsInt(field->defaultsKey), true);
    }
    return d;
}

}  // namespace media
