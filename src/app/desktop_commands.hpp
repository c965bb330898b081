#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The few things a Linux user asks of the program itself, taken before any mode is read: each
// does its job and ends the process.
enum class DesktopCommand : std::uint8_t {
    None,
    Help,                    // -h, -help, --help
    Version,                 // --version
    AddToXScreenSaver,       // --add-to-xscreensaver
    RemoveFromXScreenSaver,  // --remove-from-xscreensaver
};

// The first such command among `args` (the module path excepted); None when there is none.
DesktopCommand findDesktopCommand(const std::vector<std::string>& args);

// "gravemoor 0.1".
std::string versionText();

// The whole help: how to start each mode first, then these commands; the host options and the
// developer switches follow from their own tables.
std::string modesHelp();

// The one line for a switch beginning with "--" that no table took.
std::string unknownSwitchText(std::string_view name);

}  // namespace app
