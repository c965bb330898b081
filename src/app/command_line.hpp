#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/saver_mode.hpp"

namespace app {

// Reads the mode from a whole command line, module path first: the first `/` or `-` after the
// path names the mode by the letter after it (a, c, p, t; anything else is the saver). For a, c
// and p the first decimal number after the letter is the window handle, else 0.
SaverMode parseCommandLine(std::string_view text, std::uint64_t& argWindow);

// The command line as one text again, module path quoted, for `parseCommandLine`.
std::string commandLineText(const std::vector<std::string>& args);

// Switches for developers, of the form --name. They never reach `parseCommandLine`, which would
// read their dash as a mode switch.
struct DeveloperSwitches {
    bool log = false;  // --log: write the diagnostic log
    std::vector<std::string> unknown;
};

// Takes every argument that starts with "--" out of `args` (the module path excepted).
DeveloperSwitches takeDeveloperSwitches(std::vector<std::string>& args);

}  // namespace app
