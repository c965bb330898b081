// The dialog text table and the default-settings text from arbitrary bytes: lookups, splitting
// and conversion must give a result for anything.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/default_settings.hpp"
#include "media/text_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    media::TextTable table;
    table.load(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"none", "about_window_text", "master_volume:", "", "x"}) {
        const std::string value = table.lookupText(key);
        media::splitText(value, 7);
        media::windows1252ToUtf8(value);
    }
    // Keys taken from the input itself reach the length rule's corners.
    for (std::size_t i = 0; i < table.count() && i < 8; ++i) {
        table.lookupText(table.line(i));
        table.labelWithPercent(table.line(i), -2147483647 - 1);
    }

    std::size_t notices = 0;
    media::DefaultSettingsText defaults([&](std::string_view, std::string_view) { ++notices; });
    defaults.parseDefaults(data, size);
    if (defaults.count() > media::DefaultSettingsText::kMaxPairs) {
        __builtin_trap();
    }
    media::loadDefaults(defaults);
    for (std::size_t i = 0; i < defaults.count(); ++i) {
        defaults.settingAsInt(defaults.pair(i).key);
    }
    return 0;
}
