#pragma once

#include <cstdint>

namespace app {

// The text resource the dialog and the About box speak, by the user's locale: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty (as the C library reads them; LANGUAGE is
// not read). German for "de" and "de_*" (also "de.UTF-8", "de@euro"), English for anything else,
// "C", "POSIX" and none at all. The locale need not be installed.
std::uint32_t dialogTextResource(const char* lcAll, const char* lcMessages, const char* lang);

// The same from this process's environment.
std::uint32_t dialogTextResourceFromEnvironment();

}  // namespace app
