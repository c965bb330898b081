/*
 * Makes OpenGL contexts, offscreen through EGL or on an SDL window, and records which one is
 * current. Both factories take the same path: create the raw context, wrap it in an object that
 * owns it, make it current through ensureCurrent() and only then check its version. A rejected
 * wrapper is destroyed on return and takes its context with it. The records are plain process-wide
 * variables without a lock, so contexts have to be made, used and destroyed on one thread.
 */
#include "platform/gfx/gl/gl_context.hpp"

#include "platform/gfx/gl/egl_setup.hpp"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace gfx::gl {

namespace {

// Owns nothing and is only compared by address.
GlContext* current = nullptr;
int live = 0;

// One EGL display for the whole process, terminated when its last context goes.
class EglDisplay {
  public:
    static std::shared_ptr<EglDisplay> open(std::string& error) {
        // Weak, so that this static does not keep the display alive; the contexts' shared pointers
        // do. After the last one goes, lock() gives null and the next open() starts afresh.
        static std::weak_ptr<EglDisplay> shared;
        if (auto existing = shared.lock()) {
            return existing;
        }
        if (!epoxy_has_egl()) {
            error = "no EGL library";
            return nullptr;
        }
        EGLDisplay display = EGL_NO_DISPLAY;
        // Asking with EGL_NO_DISPLAY covers the client extensions, which are known before any
        // display exists.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (display == EGL_NO_DISPLAY && epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_device")) {
            EGLDeviceEXT devices[4];
            EGLint count = 0;
            if (eglQueryDevicesEXT(4, devices, &count) && count > 0) {
                display = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
            }
        }
        if (display == EGL_NO_DISPLAY) {
            error = "no offscreen EGL platform";
            return nullptr;
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            error = "EGL cannot be initialised";
            return nullptr;
        }
        // Wrapped only after eglInitialize succeeded, because the wrapper's destructor terminates
        // the display.
        auto made = std::make_shared<EglDisplay>(display);
        shared = made;
        return made;
    }
    explicit EglDisplay(EGLDisplay display) : display_(display) {}
    ~EglDisplay() { eglTerminate(display_); }
    EGLDisplay handle() const { return display_; }

  private:
    EGLDisplay display_;
};

class OffscreenContext : public GlContext {
  public:
    OffscreenContext(std::shared_ptr<EglDisplay> display, EGLContext context)
        : display_(std::move(display)), context_(context) {}
    // display_ is released after this body, so the context is destroyed while the display is still
    // initialised, even when this was its last user.
    ~OffscreenContext() override {
        forgetCurrent(this);
        eglMakeCurrent(display_->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_->handle(), context_);
    }
    // With no surface there is no default framebuffer: drawing has to go into framebuffer objects.
    bool makeCurrent() override {
        return eglMakeCurrent(display_->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    void swap() override {}
    // The false makes GlDevice::createBackBuffer() set up a front texture in place of a window.
    bool windowSize(int&, int&) const override { return false; }

  private:
    std::shared_ptr<EglDisplay> display_;
    EGLContext context_;
};

class WindowContext : public GlContext {
  public:
    // Takes over the context but not the window, which has to outlive this object because the
    // destructor still uses it.
    WindowContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~WindowContext() override {
        forgetCurrent(this);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void swap() override { SDL_GL_SwapWindow(window_); }
    bool windowSize(int& width, int& height) const override {
        SDL_GL_GetDrawableSize(window_, &width, &height);
        return true;
    }
    int displayIndex() const override { return SDL_GetWindowDisplayIndex(window_); }

  private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// Both calls ask the current context, so one must be current. 3.3 is reported as 33 and passes,
// 3.2 as 32 and fails; an OpenGL ES context fails whatever its number.
bool isCore33() {
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
}

}  // namespace

// Counting in the base class covers every kind of context, including one a factory has made and is
// about to reject.
GlContext::GlContext() {
    ++live;
}

GlContext::~GlContext() {
    --live;
}

int liveContextCount() {
    return live;
}

std::unique_ptr<GlContext> createOffscreenContext(std::string& error) {
    std::shared_ptr<EglDisplay> display = EglDisplay::open(error);
    if (!display) {
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return nullptr;
    }
    EGLConfig config = EGL_NO_CONFIG_KHR;
    // With this extension a context needs no configuration, and as it never gets a surface there
    // is no pixel format to match.
    if (!epoxy_has_egl_extension(display->handle(), "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display->handle(), wanted, &config, 1, &count) || count < 1) {
            error = "no EGL configuration for OpenGL";
            return nullptr;
        }
    }
    EGLContext context = createCore33Context(display->handle(), config);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    auto made = std::make_unique<OffscreenContext>(std::move(display), context);
    if (!ensureCurrent(made.get()) || !isCore33()) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    return made;
}

std::unique_ptr<GlContext> createWindowContext(WindowHandle window, std::string& error) {
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
        error = "the window cannot take an OpenGL context";
        return nullptr;
    }
    // SDL reads these attributes when it creates the context, so they have to be set before that
    // call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto made = std::make_unique<WindowContext>(window, context);
    // The context must also be current for the swap interval below, which applies to the current
    // one.
    if (!ensureCurrent(made.get()) || !isCore33()) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    // The presentation interval stays at the default: one frame per display refresh.
    SDL_GL_SetSwapInterval(1);
    return made;
}

// Skips the driver call when the context is already on record, so nothing may switch contexts
// except through here. A failed switch leaves the record as it was.
bool ensureCurrent(GlContext* context) {
    if (context == nullptr) {
        return false;
    }
    if (current == context) {
        return true;
    }
    if (!context->makeCurrent()) {
        return false;
    }
    current = context;
    return true;
}

// Without this, a later context allocated at the same address would pass for current and never be
// made so.
void forgetCurrent(GlContext* context) {
    if (current == context) {
        current = nullptr;
    }
}

}  // namespace gfx::gl
