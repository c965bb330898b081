#pragma once

#include <memory>
#include <string>

#include "platform/host_window.hpp"

namespace platform {

enum class ShellLayer : unsigned char { Background, Overlay };

struct LayerSurfaceOptions {
    std::string output;  // the output's name ("HEADLESS-1", "DP-2"); empty for the first one
    ShellLayer layer = ShellLayer::Background;
};

// A surface of our own on one output of a Wayland compositor that offers wlroots' layer shell
// (sway, Hyprland, river, labwc, niri, and lockers that host animated backgrounds): anchored to
// every edge so that it covers the output, ignoring other surfaces' exclusive zones, and never
// taking the keyboard. Its size follows the compositor's configure events and the output's scale,
// or the fractional scale the compositor prefers where it offers one. It is gone when the
// compositor closes it or the connection ends.
class LayerSurface final : public HostWindow {
  public:
    // Null, with the reason, when there is no compositor, no layer shell or no such output. Waits
    // for the compositor's first configure event.
    static std::unique_ptr<LayerSurface> open(const LayerSurfaceOptions& options, std::string& error);
    ~LayerSurface() override;
    LayerSurface(const LayerSurface&) = delete;
    LayerSurface& operator=(const LayerSurface&) = delete;

    // The size in pixels of the buffers to draw, for the surface's size and scale now.
    int width() const override;
    int height() const override;
    bool pump() override;
    bool alive() const override;
    const char* goneReason() const override;

    void* display() const;  // the wl_display*
    void* surface() const;  // the wl_surface*
    const std::string& outputName() const;
    // Buffers of the size width() x height() are attached from the next commit on: the surface
    // takes their scale with them.
    void sizeApplied();

    struct Impl;
    explicit LayerSurface(std::unique_ptr<Impl> impl);

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
