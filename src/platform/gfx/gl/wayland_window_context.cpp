/*
 * Connects an OpenGL 3.3 core context to a Wayland surface through EGL. The factory checks the
 * target and EGL's Wayland support, builds the context object step by step, then makes it current
 * before handing it out. Each step stores its handle in a member at once, so the destructor can
 * release a half-built object. After that, every swap shows a frame and then compares the target's
 * size with the one last given to the EGL window, resizing on a difference.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <vector>

#include "platform/gfx/gl/egl_setup.hpp"
#include "platform/gfx/gl/gl_context.hpp"

namespace gfx::gl {
namespace {

class WaylandWindowContext : public GlContext {
  public:
    explicit WaylandWindowContext(const WaylandTarget& target) : target_(target) {}
    ~WaylandWindowContext() override {
        // Drops this object from the current-context bookkeeping before its handles go, so that no
        // later check finds a destroyed context.
        forgetCurrent(this);
        if (display_ != EGL_NO_DISPLAY) {
            // EGL puts off destroying a surface or context while it is current, so both are
            // unbound first.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (surface_ != EGL_NO_SURFACE) {
                eglDestroySurface(display_, surface_);
            }
            if (context_ != EGL_NO_CONTEXT) {
                eglDestroyContext(display_, context_);
            }
            eglTerminate(display_);
        }
        // The EGL surface was created on this window, so the window goes only after the surface.
        if (window_ != nullptr) {
            wl_egl_window_destroy(window_);
        }
    }

    bool make(std::string& error);

    bool makeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }
    void swap() override {
        eglSwapBuffers(display_, surface_);
        // Runs after the swap, so the finished frame leaves at the size it was drawn for and the
        // next one takes the new size.
        followSize();
    }
    bool windowSize(int& width, int& height) const override {
        target_.size(width, height);
        return true;
    }

  private:
    bool chooseConfig(EGLConfig& config, std::string& error);
    // A new size takes effect with the buffer of the next frame, so that each buffer the
    // compositor gets has the size and scale it is shown at.
    void followSize();

    WaylandTarget target_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    wl_egl_window* window_ = nullptr;
    // The size last given to window_, not necessarily the one the target reports now.
    int width_ = 0;
    int height_ = 0;
};

// An opaque configuration where there is one: the scene's alpha is no coverage, and a surface with
// an alpha channel would let what is under it show through.
bool WaylandWindowContext::chooseConfig(EGLConfig& config, std::string& error) {
    const std::vector<EGLConfig> configs = windowConfigs(display_, "Wayland surfaces", error);
    if (configs.empty()) {
        return false;
    }
    // The first configuration stays as the fallback when every candidate has alpha bits.
    config = configs.front();
    for (EGLConfig candidate : configs) {
        EGLint alpha = 0;
        if (eglGetConfigAttrib(display_, candidate, EGL_ALPHA_SIZE, &alpha) && alpha == 0) {
            config = candidate;
            break;
        }
    }
    return true;
}

void WaylandWindowContext::followSize() {
    int width = 0;
    int height = 0;
    target_.size(width, height);
    // A size of zero or less is ignored, and an unchanged one costs nothing. Going from 800x600 to
    // 1000x600 resizes the window and calls sizeApplied once; the next swap at 1000x600 does
    // neither.
    if (width > 0 && height > 0 && (width != width_ || height != height_)) {
        width_ = width;
        height_ = height;
        wl_egl_window_resize(window_, width, height, 0, 0);
        if (target_.sizeApplied) {
            target_.sizeApplied();
        }
    }
}

bool WaylandWindowContext::make(std::string& error) {
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_WAYLAND_EXT, target_.display, nullptr);
    if (display_ == EGL_NO_DISPLAY) {
        error = "no EGL display on the Wayland connection";
        return false;
    }
    if (!startDesktopGl(display_, "on the Wayland connection", error)) {
        return false;
    }
    EGLConfig config{};
    if (!chooseConfig(config, error)) {
        return false;
    }
    // The EGL window needs a positive size at creation, so a surface without one fails here.
    // sizeApplied is not called for this first size.
    target_.size(width_, height_);
    if (width_ <= 0 || height_ <= 0) {
        error = "the surface has no size yet";
        return false;
    }
    window_ = wl_egl_window_create(static_cast<wl_surface*>(target_.surface), width_, height_);
    if (window_ == nullptr) {
        error = "no EGL window on the surface";
        return false;
    }
    surface_ = eglCreatePlatformWindowSurfaceEXT(display_, config, window_, nullptr);
    if (surface_ == EGL_NO_SURFACE) {
        error = "no EGL surface on the Wayland surface";
        return false;
    }
    context_ = createCore33Context(display_, config);
    if (context_ == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<GlContext> createWaylandWindowContext(const WaylandTarget& target, std::string& error) {
    if (target.display == nullptr || target.surface == nullptr || !target.size) {
        error = "no surface to draw into";
        return nullptr;
    }
    // Asking with EGL_NO_DISPLAY queries the client extensions, which is possible before a display
    // exists. Either extension name is enough.
    if (!epoxy_has_egl() || (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_wayland") &&
                             !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_KHR_platform_wayland"))) {
        error = "EGL cannot draw into Wayland surfaces here";
        return nullptr;
    }
    auto made = std::make_unique<WaylandWindowContext>(target);
    if (!made->make(error)) {
        return nullptr;
    }
    // The version can be read only with the context current, and the swap interval below also
    // applies to the current context's surface.
    if (!ensureCurrent(made.get()) || !(epoxy_is_desktop_gl() && epoxy_gl_version() >= 33)) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    // The frame loop paces itself; a swap must never wait for a surface the compositor hides.
    eglSwapInterval(eglGetCurrentDisplay(), 0);
    return made;
}

}  // namespace gfx::gl
