#pragma once

#include <cstdint>
#include <functional>

#include "platform/event.hpp"

namespace app {

// Asks the user for the screensaver password; non-zero lets the saver end.
using PasswordVerifier = std::function<int(platform::WindowId mainWindow)>;

// Only Windows 9x had a screensaver password of the saver's own. A Linux desktop locks the
// session in its own locker, so this is never such a system.
bool isWindows9x();

// The verifier of the system's password library when the user set a password; none here, so the
// saver ends on the first closing event without asking.
PasswordVerifier installPasswordHook();

// There is no password to change on Linux: the mode ends at once, without a message.
void changePassword(std::uint64_t argWindow);

}  // namespace app
