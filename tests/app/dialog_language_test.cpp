/*
 * Feeds rows of LC_ALL, LC_MESSAGES and LANG values to dialogTextResource and compares the text
 * table id it returns, German or English.
 */
#include "app/dialog_language.hpp"

#include <gtest/gtest.h>

#include "media/resources.hpp"

namespace {

TEST(DialogLanguage, GermanForDeEnglishOtherwiseFromTheFirstSetVariable) {
    constexpr std::uint32_t de = media::resource_id::kTextTable;
    constexpr std::uint32_t en = media::resource_id::kEnglishTextTable;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::uint32_t table;
    };
    // Null is an unset variable. The first non-empty value decides alone: with "de_LU", "en_US",
    // "en_US" the search stops at de_LU and gives German. The match needs de followed by the end,
    // an underscore or a dot, so de.UTF-8 passes and dex does not.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, "de_DE.UTF-8", de},
        {nullptr, nullptr, "de", de},
        {nullptr, nullptr, "de_AT@euro", de},
        {nullptr, nullptr, "de.UTF-8", de},
        {nullptr, nullptr, "C", en},
        {nullptr, nullptr, "POSIX", en},
        {nullptr, nullptr, "C.UTF-8", en},
        {nullptr, nullptr, "en_GB.UTF-8", en},
        {nullptr, nullptr, "dex", en},  // not German, though it starts so
        {nullptr, nullptr, "fr_CH", en},
        {"C", nullptr, "de_DE.UTF-8", en},  // LC_ALL wins
        {"", "de_CH.UTF-8", "en_US", de},   // an empty one counts as unset
        {nullptr, "en_US", "de_DE", en},    // LC_MESSAGES before LANG
        {"de_LU", "en_US", "en_US", de},
        {"", "", "", en},
    };
    for (const Case& c : cases) {
        // A null prints as "-" and an empty string as nothing, which tells such rows apart in a
        // failure.
        EXPECT_EQ(app::dialogTextResource(c.lcAll, c.lcMessages, c.lang), c.table)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
