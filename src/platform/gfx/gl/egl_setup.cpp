/*
 * Takes an EGL display from raw handle to core context: startDesktopGl() runs first, because only
 * an initialised display can be asked for configurations, then windowConfigs() where a window is
 * to be drawn into, and createCore33Context() with the configuration picked.
 */
#include "platform/gfx/gl/egl_setup.hpp"

namespace gfx::gl {

bool startDesktopGl(EGLDisplay& display, const char* where, std::string& error) {
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        display = EGL_NO_DISPLAY;
        error = std::string("EGL cannot be initialised ") + where;
        return false;
    }
    // The binding belongs to the calling thread and decides what eglCreateContext makes; EGL's
    // default is OpenGL ES. On failure here the display stays initialised, so the caller still has
    // to terminate it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return false;
    }
    return true;
}

std::vector<EGLConfig> windowConfigs(EGLDisplay display, const char* into, std::string& error) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count < 1) {
        error = std::string("no EGL configuration draws OpenGL into ") + into;
        return {};
    }
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    // The first call only counted the matches. This one fills the array and writes the number
    // stored back to count, which the resize follows.
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(count));
    return configs;
}

EGLContext createCore33Context(EGLDisplay display, EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace gfx::gl
