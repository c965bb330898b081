#pragma once

namespace platform {

// A surface that a host gave the saver to draw on (an X window of a screensaver host's, a layer
// surface of a Wayland compositor's). The saver only follows it: its size in pixels and its end.
class HostWindow {
  public:
    virtual ~HostWindow() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Reads every pending event without waiting. False once the surface is gone.
    virtual bool pump() = 0;
    virtual bool alive() const = 0;
    // Why the saver ends when the surface is gone, for standard error.
    virtual const char* goneReason() const { return "the host's window is gone"; }
};

}  // namespace platform
