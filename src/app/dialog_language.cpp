/*
 * Chooses the dialog's text table from three locale strings; only the second function touches the
 * environment, so the rule itself depends on nothing but its parameters.
 */
#include "app/dialog_language.hpp"

#include <cstdlib>
#include <string_view>

#include "media/resources.hpp"

namespace app {

std::uint32_t dialogTextResource(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    // The third character is checked so that a longer code such as "deu" does not pass for German;
    // the size test comes before it because "de" has no third character.
    const bool german = locale.starts_with("de") &&
                        (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
    return german ? media::resource_id::kTextTable : media::resource_id::kEnglishTextTable;
}

std::uint32_t dialogTextResourceFromEnvironment() {
    return dialogTextResource(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace app
