#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Where a screensaver host asks the saver to draw.
enum class HostTarget : std::uint8_t {
    None,        // no host option: the Windows-style switches decide (with host options: Window)
    WindowId,    // -window-id ID: a window the host made
    Root,        // -root: $XSCREENSAVER_WINDOW, else the screen's root window
    Window,      // -window: a window of our own, as /t
    LayerShell,  // --layer-shell: a layer surface of our own on a Wayland compositor's output
};

// The options XScreenSaver, lockers and desktop screensavers pass to a hack, with one dash or two,
// and the few of our own that hosts pass to us.
struct HostOptions {
    bool present = false;  // any host option at all: the Windows-style switches are not read then
    HostTarget target = HostTarget::None;
    std::uint64_t windowId = 0;            // WindowId; Root once resolved (0: the root window)
    std::optional<bool> showFps;           // -fps / -no-fps
    std::optional<std::uint32_t> delayUs;  // -delay USECS: the least time from frame to frame
    bool noSound = false;                  // -no-sound
    std::optional<std::uint32_t> volume;   // -volume N, 0..100
    std::optional<std::string> display;    // -display DPY
    // -geometry WxH[+X+Y], for -window only.
    bool geometryGiven = false;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    // --output NAME and --layer overlay|background, for --layer-shell only.
    std::string output;
    bool overlayLayer = false;
    bool layerOptionsGiven = false;
    bool help = false;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;  // each ends the process with status 1

    bool hosted() const {
        return target == HostTarget::WindowId || target == HostTarget::Root ||
               target == HostTarget::LayerShell;
    }
};

// Reads a window id as hosts write it: decimal, or hexadecimal after 0x.
std::optional<std::uint64_t> parseWindowId(std::string_view text);

// Takes the host options out of `args` (the module path excepted). `xscreensaverWindow` is the value
// of $XSCREENSAVER_WINDOW (null when unset), which -root draws into when it is there.
HostOptions takeHostOptions(std::vector<std::string>& args, const char* xscreensaverWindow);

// With host options present the rest of the line is not read as Windows-style switches (a host's
// "-count 5" must never turn into /c): what is left after the developer switches are taken gets
// one warning and is dropped.
void setAsideLeftovers(HostOptions& options, std::vector<std::string>& args);

// What -help prints of the host options, from the same table that reads them.
std::string hostOptionsHelp();

}  // namespace app
