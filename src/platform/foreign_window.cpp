/*
 * Opens a separate X connection onto a window that already exists, checks that it can be drawn
 * into, and then follows its size and its end. Opening installs a process-wide error handler that
 * records a BadWindow naming the watched window in file-level atomics. Liveness combines that
 * record with the DestroyNotify seen while pumping, so the owner has to keep pumping for size and
 * destruction to be noticed.
 */
#include "platform/foreign_window.hpp"

#include <X11/Xlib.h>

#include <atomic>

#include "platform/x11_connection.hpp"

namespace platform {
namespace {

// Xlib's default handler ends the process on any error. A host's window may vanish between two of
// our requests, and other libraries on the connection may provoke harmless errors: we note the
// errors that name the window we draw into and ignore the rest.
std::atomic<unsigned long> watchedWindow{0};
// Shared by the whole process and not held per object, so the pair follows one window at a time;
// opening another window replaces the id and clears the failure.
std::atomic<bool> watchedWindowFailed{false};

int noteError(Display*, XErrorEvent* event) {
    if (event->error_code == BadWindow && event->resourceid == watchedWindow.load()) {
        watchedWindowFailed.store(true);
    }
    return 0;
}

}  // namespace

bool isWindowIdInRange(std::uint64_t window) {
    // 0x1fffffff passes and 0x20000000 is refused; 0 is refused too, so a caller that accepts 0 as
    // the root window must test for it first.
    return window != 0 && window <= 0x1fffffff;
}

struct ForeignWindow::Impl {
    Display* display = nullptr;
    Window window = 0;
    VisualID visual = 0;
    bool destroyed = false;

    // Also cleans up after an open that fails once connected. The sync comes before the watched id
    // is cleared, so errors from deselecting on a vanished window reach the handler while the
    // connection still exists.
    ~Impl() {
        if (display != nullptr) {
            XSelectInput(display, window, NoEventMask);
            XSync(display, False);
            watchedWindow.store(0);
            XCloseDisplay(display);
        }
    }
};

std::unique_ptr<ForeignWindow> ForeignWindow::open(std::uint64_t window, std::string& error) {
    if (window != 0 && !isWindowIdInRange(window)) {
        error = "the window id is not an X window id";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(nullptr);
    if (impl->display == nullptr) {
        error = "no X display could be opened (is DISPLAY set?)";
        return nullptr;
    }
    endProcessWhenDisplayIsLost();
    XSetErrorHandler(noteError);
    impl->window = window != 0 ? static_cast<Window>(window) : DefaultRootWindow(impl->display);
    // Set before the first request that names the window, or an error from that request would go
    // unrecorded.
    watchedWindow.store(impl->window);
    watchedWindowFailed.store(false);
    XWindowAttributes attributes{};
    const Status got = XGetWindowAttributes(impl->display, impl->window, &attributes);
    XSync(impl->display, False);
    if (got == 0 || watchedWindowFailed.load()) {
        error = "there is no window " + std::to_string(impl->window) + " on the display";
        return nullptr;
    }
    if (attributes.c_class == InputOnly) {
        error = "the window cannot be drawn into";
        return nullptr;
    }
    // Size and destruction only: button events belong to the host.
    XSelectInput(impl->display, impl->window, StructureNotifyMask | ExposureMask);
    // Selecting input has no reply, so a BadWindow shows up only after this round trip.
    XSync(impl->display, False);
    if (watchedWindowFailed.load()) {
        error = "the window went away";
        return nullptr;
    }
    impl->visual = XVisualIDFromVisual(attributes.visual);
    auto made = std::make_unique<ForeignWindow>(std::move(impl));
    made->width_ = attributes.width;
    made->height_ = attributes.height;
    return made;
}

ForeignWindow::ForeignWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ForeignWindow::~ForeignWindow() = default;

void* ForeignWindow::display() const {
    return impl_->display;
}

int ForeignWindow::connectionSocket() const {
    return ConnectionNumber(impl_->display);
}

unsigned long ForeignWindow::window() const {
    return impl_->window;
}

unsigned long ForeignWindow::visualId() const {
    return impl_->visual;
}

bool ForeignWindow::alive() const {
    return !impl_->destroyed && !watchedWindowFailed.load();
}

bool ForeignWindow::pump() {
    Display* d = impl_->display;
    // XPending does not wait when nothing has arrived, so the loop drains the queue without
    // blocking the caller.
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == impl_->window) {
            width_ = event.xconfigure.width;
            height_ = event.xconfigure.height;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == impl_->window) {
            impl_->destroyed = true;
        }
    }
    return alive();
}

}  // namespace platform
