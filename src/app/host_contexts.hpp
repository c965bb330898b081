#pragma once

#include "platform/gfx/gl/gl_driver.hpp"
#include "platform/host_window.hpp"

namespace app {

// Points the driver's devices at the host's surface: an X window through EGL on X11, a Wayland
// layer surface through EGL on Wayland (with no SDL display at all).
void drawIntoHostSurface(platform::HostWindow& host, gfx::gl::GlDriverOptions& options);

}  // namespace app
