#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Registry names compare without regard to ASCII case.
bool sameRegistryName(std::string_view a, std::string_view b);
std::string foldRegistryName(std::string_view name);

// The value name a line "Name"=... of any type sets, with its escapes undone; nullopt for lines
// of another form.
std::optional<std::string> registryLineName(std::string_view line);

}  // namespace platform
