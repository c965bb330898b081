// Our own headers first: Xlib's macros (None, Bool, Status) would otherwise rename their words.
#include "platform/gfx/gl/egl_setup.hpp"
#include "platform/gfx/gl/gl_context.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <vector>

namespace gfx::gl {
namespace {

// The X11 EGL display of one foreign window. Our own: SDL's, if any, belongs to another connection.
struct X11Egl {
    // Goes back to EGL_NO_DISPLAY when eglInitialize fails, because startDesktopGl() resets it
    // through its reference; the destructor then has nothing to terminate.
    EGLDisplay display = EGL_NO_DISPLAY;
    ~X11Egl() {
        if (display != EGL_NO_DISPLAY) {
            eglTerminate(display);
        }
    }
};

class ForeignWindowContext : public GlContext {
  public:
    ForeignWindowContext(const ForeignTarget& target, std::unique_ptr<X11Egl> egl)
        : target_(target), egl_(std::move(egl)) {}
    // The surface goes before the child window it draws into, and the display is terminated last,
    // when egl_ is destroyed after this body. The destroying steps test their handles because
    // make() can fail half-way and leave later ones unset. The X connection must still be open
    // here.
    ~ForeignWindowContext() override {
        forgetCurrent(this);
        EGLDisplay d = egl_->display;
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) {
            eglDestroySurface(d, surface_);
        }
        if (context_ != EGL_NO_CONTEXT) {
            eglDestroyContext(d, context_);
        }
        if (child_ != 0) {
            Display* x = xDisplay();
            XDestroyWindow(x, child_);
            XFreeColormap(x, colormap_);
            XFlush(x);
        }
    }

    bool make(std::string& error);

    bool makeCurrent() override {
        return eglMakeCurrent(egl_->display, surface_, surface_, context_) == EGL_TRUE;
    }
    void swap() override {
        // Without this call the child would keep the size it was created with.
        followSize();
        eglSwapBuffers(egl_->display, surface_);
    }
    bool windowSize(int& width, int& height) const override {
        target_.size(width, height);
        return true;
    }

  private:
    Display* xDisplay() const { return static_cast<Display*>(target_.display); }
    bool chooseConfig(EGLConfig& config, VisualID& visual, std::string& error);
    bool makeChild(VisualID visual, std::string& error);
    void followSize();

    ForeignTarget target_;
    std::unique_ptr<X11Egl> egl_;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    Window child_ = 0;
    Colormap colormap_ = 0;
    int childWidth_ = 0;
    int childHeight_ = 0;
};

// A configuration with the window's own visual where there is one, so that we draw straight into
// the host's window; otherwise the first one that renders desktop OpenGL into windows.
bool ForeignWindowContext::chooseConfig(EGLConfig& config, VisualID& visual, std::string& error) {
    const std::vector<EGLConfig> configs = windowConfigs(egl_->display, "X windows", error);
    if (configs.empty()) {
        return false;
    }
    for (EGLConfig candidate : configs) {
        EGLint id = 0;
        // An EGL surface on X11 needs a configuration whose visual is the window's. An exact match
        // therefore needs no child, and a visual of 0 tells make() so.
        if (eglGetConfigAttrib(egl_->display, candidate, EGL_NATIVE_VISUAL_ID, &id) &&
            static_cast<VisualID>(id) == target_.visualId) {
            config = candidate;
            visual = 0;  // the window's own
            return true;
        }
    }
    for (EGLConfig candidate : configs) {
        EGLint id = 0;
        // An id of 0 means the configuration has no X visual. It must not get through, because
        // make() would read it as "no child needed".
        if (eglGetConfigAttrib(egl_->display, candidate, EGL_NATIVE_VISUAL_ID, &id) && id != 0) {
            config = candidate;
            visual = static_cast<VisualID>(id);
            return true;
        }
    }
    error = "no EGL configuration has an X visual";
    return false;
}

// A window's visual is fixed at its creation, so drawing with another one takes a window of our
// own, laid over the host's from its top left corner.
bool ForeignWindowContext::makeChild(VisualID visualId, std::string& error) {
    Display* x = xDisplay();
    XVisualInfo pattern{};
    pattern.visualid = visualId;
    int found = 0;
    XVisualInfo* info = XGetVisualInfo(x, VisualIDMask, &pattern, &found);
    if (info == nullptr || found < 1) {
        error = "the EGL configuration's visual is not on the display";
        return false;
    }
    target_.size(childWidth_, childHeight_);
    colormap_ = XCreateColormap(x, target_.window, info->visual, AllocNone);
    XSetWindowAttributes attributes{};
    // A child whose visual differs from its parent's needs its own colormap and an explicit border
    // pixel; with the inherited defaults XCreateWindow can fail with BadMatch.
    attributes.colormap = colormap_;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // The child takes no input: events go on to the host's window under it.
    attributes.event_mask = NoEventMask;
    attributes.do_not_propagate_mask = NoEventMask;
    // X refuses a window of zero width or height, so a host size of 0 x 0 gives a 1 x 1 child
    // while childWidth_ and childHeight_ keep the 0. Once the host reports 800 x 600, followSize()
    // sees the difference and resizes.
    child_ =
        XCreateWindow(x, target_.window, 0, 0, static_cast<unsigned>(childWidth_ > 0 ? childWidth_ : 1),
                      static_cast<unsigned>(childHeight_ > 0 ? childHeight_ : 1), 0, info->depth, InputOutput,
                      info->visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XFree(info);
    XMapWindow(x, child_);
    // Waits until the server has handled the requests, so that the window exists before make()
    // hands it to EGL.
    XSync(x, False);
    return child_ != 0;
}

void ForeignWindowContext::followSize() {
    if (child_ == 0) {
        return;
    }
    int width = 0;
    int height = 0;
    target_.size(width, height);
    // An empty size is skipped, since X allows no such window, and the child keeps its last one.
    // An unchanged size sends no request, which matters because every swap comes through here.
    if (width > 0 && height > 0 && (width != childWidth_ || height != childHeight_)) {
        childWidth_ = width;
        childHeight_ = height;
        XResizeWindow(xDisplay(), child_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(xDisplay());
    }
}

// The configuration decides which window is drawn into, so it is chosen before the surface; the
// context uses the same configuration so that the two can be bound together. After a failure the
// object is half built, and the caller drops it to let the destructor clear up.
bool ForeignWindowContext::make(std::string& error) {
    if (!startDesktopGl(egl_->display, "on the X display", error)) {
        return false;
    }
    EGLConfig config{};
    VisualID childVisual = 0;
    if (!chooseConfig(config, childVisual, error)) {
        return false;
    }
    Window drawable = static_cast<Window>(target_.window);
    if (childVisual != 0) {
        if (!makeChild(childVisual, error)) {
            return false;
        }
        drawable = child_;
    }
    // The X11 platform call takes a pointer to the Window, not the id itself.
    surface_ = eglCreatePlatformWindowSurfaceEXT(egl_->display, config, &drawable, nullptr);
    if (surface_ == EGL_NO_SURFACE) {
        error = "no EGL surface on the window";
        return false;
    }
    context_ = createCore33Context(egl_->display, config);
    if (context_ == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<GlContext> createForeignWindowContext(const ForeignTarget& target, std::string& error) {
    if (target.display == nullptr || target.window == 0 || !target.size) {
        error = "no window to draw into";
        return nullptr;
    }
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_x11")) {
        error = "EGL cannot draw into X windows here";
        return nullptr;
    }
    auto egl = std::make_unique<X11Egl>();
    egl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, target.display, nullptr);
    if (egl->display == EGL_NO_DISPLAY) {
        error = "no EGL display on the X connection";
        return nullptr;
    }
    auto made = std::make_unique<ForeignWindowContext>(target, std::move(egl));
    if (!made->make(error)) {
        return nullptr;
    }
    // epoxy reads the version from the current context, so ensureCurrent() has to come first.
    // Version 3.3 is reported as 33.
    if (!ensureCurrent(made.get()) || !(epoxy_is_desktop_gl() && epoxy_gl_version() >= 33)) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    return made;
}

}  // namespace gfx::gl
