#pragma once

#include <epoxy/egl.h>

#include <string>
#include <vector>

// The steps every EGL context of ours takes, whatever it draws into.
namespace gfx::gl {

// Initialises `display` and binds desktop OpenGL; false with the reason, `where` naming the
// connection ("on the X display"). A display that cannot be initialised becomes EGL_NO_DISPLAY, so
// that nothing terminates it.
bool startDesktopGl(EGLDisplay& display, const char* where, std::string& error);

// The configurations that draw desktop OpenGL into windows with 8 bits a colour; empty with the
// reason, `into` naming what they would draw into ("X windows").
std::vector<EGLConfig> windowConfigs(EGLDisplay display, const char* into, std::string& error);

// An OpenGL 3.3 core context of `config` (EGL_NO_CONFIG_KHR where the display takes none);
// EGL_NO_CONTEXT when the driver has none.
EGLContext createCore33Context(EGLDisplay display, EGLConfig config);

}  // namespace gfx::gl
