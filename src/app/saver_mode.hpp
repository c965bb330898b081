#pragma once

#include <cstdint>

namespace app {

// How the saver was started; the numbers are those of the command-line modes.
enum class SaverMode : std::int32_t {
    Config = 0,          // the configuration dialog
    Preview = 1,         // the fixed picture inside a window handed over on the command line
    Saver = 2,           // full screen on every display
    Test = 3,            // the scene in an ordinary window; keys and clicks do not end it
    PasswordChange = 4,  // change the screensaver password
};

}  // namespace app
