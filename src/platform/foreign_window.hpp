#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host_window.hpp"

namespace platform {

// A window that another program made (a screensaver host's full-screen or preview window), seen
// through an X connection of our own. We only listen: its size, exposure and destruction. We never
// map, move, resize or restyle it, never change its cursor and never select its button events (the
// host owns those, and X gives them to one client only).
class ForeignWindow final : public HostWindow {
  public:
    // Null, with the reason, when there is no display or no such window. Window 0 is the root
    // window of the display's default screen.
    static std::unique_ptr<ForeignWindow> open(std::uint64_t window, std::string& error);
    ~ForeignWindow() override;
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    void* display() const;  // the Xlib Display*
    // The connection's socket, for watching it hang up.
    int connectionSocket() const;
    unsigned long window() const;
    unsigned long visualId() const;
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Reads every pending event of the connection: size changes and the window's end. False once
    // the window is gone (destroyed, or an X error named it).
    bool pump() override;
    bool alive() const override;

    struct Impl;
    explicit ForeignWindow(std::unique_ptr<Impl> impl);

  private:
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
};

// X resource ids have 29 bits; 0 is none.
bool isWindowIdInRange(std::uint64_t window);

}  // namespace platform
