#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/driver.hpp"
#include "platform/gfx/gl/gl_context.hpp"

namespace gfx::gl {

struct GlDriverOptions {
    // No display: one adapter whose desktop is `width` x `height`, and devices that present into
    // an offscreen picture (EGL without a window system).
    bool offscreen = false;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    // Devices draw into a window that is not SDL's (a screensaver host's): each device gets its
    // context from here instead of from the window it is created for.
    std::function<std::unique_ptr<GlContext>(std::string& error)> windowContext;
    // Offer the DXT texture formats on a software rasteriser too, which declines them otherwise.
    bool compressedOnSoftware = false;
    // With `windowContext`, and no SDL display at all (a Wayland compositor's layer surface, an X
    // screensaver host's window): one adapter whose desktop is `width` x `height`, probed on the
    // first such context, which the first device keeps.
    bool hostSurfaceOnly = false;
    // With `hostSurfaceOnly`: the adapter's modes are true colour only, as an X window's are.
    bool hostSurfaceTrueColour = false;
};

// The stand-in for creating the Direct3D object: the adapters are SDL's displays (or the offscreen
// one), their modes SDL's display modes, and the format, depth and sample answers come from probing
// OpenGL once. Fails, with the reason in `error`, when there is no display, no EGL or no OpenGL 3.3.
Result createGlDriver(const GlDriverOptions& options, std::unique_ptr<Driver>& out, std::string& error);

// Direct3D's format for an SDL pixel format: by layout, not by bit count. Unknown for the rest.
Format formatOfSdlPixelFormat(std::uint32_t sdlFormat);

// The desktop in pixels where SDL gives it in scaled units (its Wayland driver on a HiDPI output):
// the largest mode of the display's list with the desktop's proportions and at least its size,
// which is the output's own mode; `desktop` itself when there is none.
DisplayMode desktopInPixels(const std::vector<DisplayMode>& modes, const DisplayMode& desktop);

}  // namespace gfx::gl
