#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Tells real key presses from the key-downs SDL reports for keys that were already held when it
// started (it reads the keyboard's state then): a saver started from a keyboard shortcut must not
// end because its modifier is still down. Those reports come before any event of our windows; a
// held key then counts again only after it was released.
class HeldKeys {
  public:
    // The first event of one of our windows: what the keyboard reports from now on is typed.
    void windowEvent() { windowsSeen_ = true; }
    // True when the key-down is a press the saver should see.
    bool keyDown(std::uint32_t scancode, bool repeat);
    void keyUp(std::uint32_t scancode);

  private:
    bool held(std::uint32_t scancode) const;

    std::vector<std::uint32_t> held_;
    bool windowsSeen_ = false;
};

}  // namespace platform
