// Any command line gives one of the five modes, and the switches of developers never reach the
// mode parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint64_t window = 0;
    const auto mode = static_cast<std::int32_t>(app::parseCommandLine(text, window));
    if (mode < 0 || mode > 4) {
        __builtin_trap();
    }
    // The same bytes as an argument vector split at blanks.
    std::vector<std::string> args{"gravemoor"};
    std::string current;
    for (char c : text) {
        if (c == ' ') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    args.push_back(current);
    app::takeDeveloperSwitches(args);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            __builtin_trap();
        }
    }
    app::parseCommandLine(app::commandLineText(args), window);
    return 0;
}
