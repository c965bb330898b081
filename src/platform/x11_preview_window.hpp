#pragma once

#include <cstdint>
#include <memory>

#include "platform/window_system.hpp"

namespace platform {

// The preview: a child of a window that belongs to another program (the screensaver chooser's
// preview pane), on a display connection of its own. Only drawing, exposure and destruction
// matter to it.
class X11PreviewWindow {
  public:
    // Null when there is no X display or `parent` is not a window on it.
    static std::unique_ptr<X11PreviewWindow> create(std::uint64_t parent);
    ~X11PreviewWindow();

    enum class Happening { Exposed, Destroyed };
    // The next thing that happened to the window, without waiting.
    bool poll(Happening& out);

    void draw(const Image& image, int x, int y);
    int width() const;
    int height() const;
    bool alive() const;

    struct Impl;
    explicit X11PreviewWindow(std::unique_ptr<Impl> impl);

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
