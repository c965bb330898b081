/*
 * Puts a black child window into a window of another program and draws pictures into it, over an X
 * connection of its own. `create` checks the parent, makes the child and reads back its visual,
 * depth and size, which `draw` needs to build pixels in the server's format. `poll` follows
 * exposure, resizing and destruction. Requests that may hit a vanished window run inside an
 * ErrorTrap.
 */
#include "platform/x11_preview_window.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <vector>

#include "platform/x11_connection.hpp"

namespace platform {
namespace {

// Errors about the foreign window (it may vanish at any moment) are expected answers here, not
// reasons to end the process, which is what Xlib's default handler would do.
int trappedError = 0;
// Only notes the code; Xlib ignores the returned value.
int trapError(Display*, XErrorEvent* event) {
    trappedError = event->error_code;
    return 0;
}

// Catches X errors while it lives. Xlib reports them late, when replies are read, so each boundary
// needs an XSync to tell whose error it is. The handler and `trappedError` are shared by the whole
// process, so traps must not overlap.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : display_(display) {
        // Errors of earlier requests still go to the previous handler.
        XSync(display_, False);
        trappedError = 0;
        previous_ = XSetErrorHandler(trapError);
    }
    ~ErrorTrap() {
        // Brings in the errors of the trapped requests before the previous handler returns; it
        // could end the process over them.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    // Waits for the server to work through all requests so far, so the answer covers them.
    bool failed() {
        XSync(display_, False);
        return trappedError != 0;
    }

  private:
    Display* display_;
    XErrorHandler previous_;
};

// Fits an 8-bit colour value into the bits of a channel mask. With mask 0xF800 the shift is 11 and
// the width 5 bits, so 255 becomes 31 and then 0xF800. Channels wider than 8 bits are filled from
// the top: 255 in 10 bits gives 1020.
std::uint32_t scaleToMask(std::uint32_t value8, unsigned long mask) {
    // An empty mask has no lowest bit, and the shift below would be as wide as the type.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return static_cast<std::uint32_t>((static_cast<unsigned long>(v) << shift) & mask);
}

}  // namespace

// The connection and the window on it. Its destructor also cleans up after each early return of
// `create`.
struct X11PreviewWindow::Impl {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int width = 0;
    int height = 0;
    bool alive = false;

    ~Impl() {
        if (display != nullptr) {
            // Once the window is known to be gone its id must not be used. It may also have
            // vanished unnoticed, hence the trap, whose scope ends before the connection closes.
            if (alive) {
                ErrorTrap trap(display);
                XDestroyWindow(display, window);
            }
            XCloseDisplay(display);
        }
    }
};

std::unique_ptr<X11PreviewWindow> X11PreviewWindow::create(std::uint64_t parent) {
    if (parent == 0 || parent > 0x1fffffff) {  // X resource ids have 29 bits
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(nullptr);
    if (impl->display == nullptr) {
        return nullptr;
    }
    endProcessWhenDisplayIsLost();
    Display* d = impl->display;
    const auto parentWindow = static_cast<Window>(parent);
    {
        // Declared after `impl`, so on an early return the trap ends first, while the connection
        // is still open.
        ErrorTrap trap(d);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, parentWindow, &attributes) || trap.failed()) {
            return nullptr;
        }
        // An InputOnly window cannot hold a visible child, and X does not allow windows of zero
        // size.
        if (attributes.c_class == InputOnly || attributes.width <= 0 || attributes.height <= 0) {
            return nullptr;
        }
        const unsigned long black = BlackPixel(d, XScreenNumberOfScreen(attributes.screen));
        // Xlib makes up the id itself and returns it even if the server then refuses the window;
        // only the check after it tells.
        impl->window = XCreateSimpleWindow(d, parentWindow, 0, 0, static_cast<unsigned>(attributes.width),
                                           static_cast<unsigned>(attributes.height), 0, black, black);
        if (trap.failed()) {
            return nullptr;
        }
        // From here on the destructor has a window to destroy, also if a later step fails.
        impl->alive = true;
        // Chosen before mapping, or the first Expose could be missed. The structure events bring
        // resizing and destruction.
        XSelectInput(d, impl->window, ExposureMask | StructureNotifyMask);
        XStoreName(d, impl->window, "Gravemoor 3D Screensaver");
        XMapWindow(d, impl->window);
        // A simple window inherits visual and depth from its parent, so they are read back rather
        // than assumed.
        XWindowAttributes own{};
        if (!XGetWindowAttributes(d, impl->window, &own) || trap.failed()) {
            return nullptr;
        }
        impl->visual = own.visual;
        impl->depth = own.depth;
        impl->width = own.width;
        impl->height = own.height;
    }
    XFlush(d);
    return std::make_unique<X11PreviewWindow>(std::move(impl));
}

X11PreviewWindow::X11PreviewWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11PreviewWindow::~X11PreviewWindow() = default;

int X11PreviewWindow::width() const {
    return impl_->width;
}
int X11PreviewWindow::height() const {
    return impl_->height;
}
bool X11PreviewWindow::alive() const {
    return impl_->alive;
}

// Reads events up to the first worth reporting and leaves the rest for the next call. Resizing
// only updates the stored size, so `width` and `height` are as fresh as the last poll.
bool X11PreviewWindow::poll(Happening& out) {
    Display* d = impl_->display;
    while (impl_->alive && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.xany.window != impl_->window) {
            continue;
        }
        // One exposure may come as several rectangles, with `count` telling how many follow.
        // Waiting for 0 gives one repaint for all.
        if (event.type == Expose && event.xexpose.count == 0) {
            out = Happening::Exposed;
            return true;
        }
        if (event.type == DestroyNotify && event.xdestroywindow.window == impl_->window) {
            // Ends the polling, turns `draw` into a no-op and keeps the destructor from destroying
            // the window again.
            impl_->alive = false;
            out = Happening::Destroyed;
            return true;
        }
        if (event.type == ConfigureNotify) {
            impl_->width = event.xconfigure.width;
            impl_->height = event.xconfigure.height;
        }
    }
    return false;
}

// `image.pixels` must hold width * height entries. The picture is converted to the window's pixel
// format in memory, then sent in one request.
void X11PreviewWindow::draw(const Image& image, int x, int y) {
    Impl& w = *impl_;
    if (!w.alive || image.width <= 0 || image.height <= 0 || w.visual == nullptr) {
        return;
    }
    // Only direct-colour visuals say how a pixel is made of red, green and blue; on anything
    // else the window keeps its black background.
    if (w.visual->c_class != TrueColor && w.visual->c_class != DirectColor) {
        return;
    }
    // The storage size of a pixel can differ from its depth: depth 24 commonly takes 32 bits. The
    // server lists the pairs.
    int bitsPerPixel = 0;
    int pad = 32;
    int formatCount = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(w.display, &formatCount)) {
        for (int i = 0; i < formatCount; ++i) {
            if (formats[i].depth == w.depth) {
                bitsPerPixel = formats[i].bits_per_pixel;
                pad = formats[i].scanline_pad;
            }
        }
        XFree(formats);
    }
    // Also catches the 0 left when no format matches the depth.
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return;
    }
    // Rows are rounded up to whole pads: 5 pixels of 24 bits are 120 bits, which with a pad of 32
    // become 4 units, or 16 bytes.
    const int stride = ((image.width * bitsPerPixel + pad - 1) / pad) * (pad / 8);
    std::vector<char> buffer(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));

    XImage ximage{};
    ximage.width = image.width;
    ximage.height = image.height;
    ximage.format = ZPixmap;
    // The vector keeps ownership of the data, so the image is not passed to XDestroyImage, which
    // would free it.
    ximage.data = buffer.data();
    ximage.byte_order = ImageByteOrder(w.display);
    ximage.bitmap_unit = BitmapUnit(w.display);
    ximage.bitmap_bit_order = BitmapBitOrder(w.display);
    ximage.bitmap_pad = pad;
    ximage.depth = w.depth;
    ximage.bytes_per_line = stride;
    ximage.bits_per_pixel = bitsPerPixel;
    ximage.red_mask = w.visual->red_mask;
    ximage.green_mask = w.visual->green_mask;
    ximage.blue_mask = w.visual->blue_mask;
    // Sets up the functions behind XPutPixel, so it must come after the fields and before the
    // first pixel.
    if (!XInitImage(&ximage)) {
        return;
    }
    // In a 32-bit window the bits outside the colour masks can act as alpha. Setting them,
    // 0xff000000 with the usual masks, keeps the picture from turning transparent under a
    // compositor.
    const unsigned long opaque =
        w.depth == 32 ? ~(w.visual->red_mask | w.visual->green_mask | w.visual->blue_mask) & 0xffffffffUL : 0;
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            const std::uint32_t argb =
                image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(col)];
            const unsigned long pixel = scaleToMask((argb >> 16) & 0xff, w.visual->red_mask) |
                                        scaleToMask((argb >> 8) & 0xff, w.visual->green_mask) |
                                        scaleToMask(argb & 0xff, w.visual->blue_mask) | opaque;
            XPutPixel(&ximage, col, row, pixel);
        }
    }
    // The host may close its window at any time between the last poll and these requests.
    ErrorTrap trap(w.display);
    GC gc = XCreateGC(w.display, w.window, 0, nullptr);
    XPutImage(w.display, w.window, gc, &ximage, 0, 0, x, y, static_cast<unsigned>(image.width),
              static_cast<unsigned>(image.height));
    XFreeGC(w.display, gc);
    XFlush(w.display);
}

}  // namespace platform
