/*
 * Password functions for a system without a saver password: they do nothing.
 */
#include "app/password_hook.hpp"

namespace app {

bool isWindows9x() {
    return false;
}

PasswordVerifier installPasswordHook() {
    return {};
}

void changePassword(std::uint64_t) {}

}  // namespace app
