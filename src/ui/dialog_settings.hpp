#pragma once

#include <cstdint>

namespace ui {

// The user's choices while the dialog edits them, field for field as the settings store keeps
// them. Values are held as read: one beyond a slider's range stays as it is until the user moves
// that slider.
struct DialogSettings {
    bool showFps = false;
    bool exitOnMouseMove = false;
    bool showTime = false;
    bool music = false;
    bool sfx = false;
    std::int32_t musicVolume = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitCount = 0;
    std::int32_t fsaa = 0;
    bool useDesktopSettings = false;
    bool clock24h = false;
    std::uint8_t gamma = 0;

    friend bool operator==(const DialogSettings&, const DialogSettings&) = default;
};

}  // namespace ui
