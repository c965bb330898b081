#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/types.hpp"

namespace gfx::gl {

// An OpenGL 3.3 core context, either on an SDL window or offscreen on EGL (no display needed).
class GlContext {
  public:
    GlContext();
    virtual ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual bool makeCurrent() = 0;
    // Shows what was drawn into the window's own framebuffer; nothing offscreen.
    virtual void swap() = 0;
    // The window's drawable size in pixels; false for an offscreen context.
    virtual bool windowSize(int& width, int& height) const = 0;
    // The display the window is on; -1 offscreen.
    virtual int displayIndex() const { return -1; }
};

// Offscreen on Mesa's surfaceless EGL platform, or on the first EGL device where that is missing.
// Null, with the reason in `error`, when there is no EGL or no OpenGL 3.3 core context.
std::unique_ptr<GlContext> createOffscreenContext(std::string& error);

// On a window created with SDL_WINDOW_OPENGL. Null, with the reason, when no 3.3 core context can
// be made there.
std::unique_ptr<GlContext> createWindowContext(WindowHandle window, std::string& error);

// How many contexts exist now: 0 once a device and everything made on it are gone.
int liveContextCount();

// Makes `context` current unless it already is; every GL call of a device goes through this.
bool ensureCurrent(GlContext* context);
// Forget which context is current (the context is going away).
void forgetCurrent(GlContext* context);

}  // namespace gfx::gl

namespace gfx::gl {

// A window of another program's (a screensaver host's), reached through an X connection that the
// caller keeps open for the context's whole life.
struct ForeignTarget {
    void* display = nullptr;  // the Xlib Display*
    unsigned long window = 0;
    unsigned long visualId = 0;  // the window's visual
    // The window's size now; the context follows it.
    std::function<void(int& width, int& height)> size;
};

// An OpenGL 3.3 core context through EGL on X11 that draws into `target`: straight into the window
// when an EGL configuration has its visual, else into a child window of a configuration's visual,
// kept at the window's size.
std::unique_ptr<GlContext> createForeignWindowContext(const ForeignTarget& target, std::string& error);

// A Wayland surface of our own (a layer surface) on the client's connection, which the caller keeps
// open for the context's whole life.
struct WaylandTarget {
    void* display = nullptr;  // the wl_display*
    void* surface = nullptr;  // the wl_surface*
    // The size in pixels the buffers are to have now; the context follows it after each swap.
    std::function<void(int& width, int& height)> size;
    // Called when buffers of a new size are attached from the next commit on.
    std::function<void()> sizeApplied;
};

// An OpenGL 3.3 core context through EGL on Wayland that draws into `target`'s surface. Swaps do
// not wait for the compositor's frame callbacks, which a hidden surface never gets: the caller
// paces its frames.
std::unique_ptr<GlContext> createWaylandWindowContext(const WaylandTarget& target, std::string& error);

}  // namespace gfx::gl
