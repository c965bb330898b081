/*
 * Remembers keys reported down before the first window event and filters their auto-repeats until
 * keyUp forgets them; other key-downs after that event count as presses.
 */
#include "platform/held_keys.hpp"

#include <algorithm>

namespace platform {

bool HeldKeys::keyDown(std::uint32_t scancode, bool repeat) {
    if (held(scancode)) {
        return !repeat;  // the held key's auto-repeat is no press
    }
    if (!windowsSeen_) {
        held_.push_back(scancode);
        return false;
    }
    return true;
}

void HeldKeys::keyUp(std::uint32_t scancode) {
    std::erase(held_, scancode);
}

bool HeldKeys::held(std::uint32_t scancode) const {
    return std::find(held_.begin(), held_.end(), scancode) != held_.end();
}

}  // namespace platform
