/*
 * Puts one surface on a Wayland output through the layer shell and keeps its size and scale in
 * step with the compositor. Opening connects, collects the globals, picks an output, commits an
 * empty surface and waits for its first configure event. The listener callbacks run only while
 * events are dispatched and mostly just record values in the shared Impl; pump() dispatches them
 * later without waiting. The newest size and scale are kept apart from those last sent, because a
 * scale has to reach the compositor together with buffers that match it. The caller therefore
 * reads width() and height(), resizes its buffers, calls sizeApplied() and then commits.
 */
#include "platform/wayland/layer_surface.hpp"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fractional-scale-v1-client.h"
#include "platform/clock.hpp"
#include "platform/termination_signal.hpp"
#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace platform {
namespace {

// The fractional scale's unit: 120 is a scale of 1.
constexpr std::uint32_t kScaleUnit = 120;
// Checked between waits of up to 100 ms each, so the actual limit can run over by about one wait.
constexpr std::uint32_t kConfigureWaitMs = 10000;

// Held by unique_ptr in the outputs list, because the listeners keep a raw pointer to it that must
// survive the vector growing.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    // The registry's number for this output, the only thing a removal event identifies it by.
    std::uint32_t global = 0;
    std::string name;
    int scale = 1;
    // The current mode in hardware pixels; 0 until a mode event arrives, which layerConfigure
    // takes as unknown.
    int modeWidth = 0;
    int modeHeight = 0;
};

}  // namespace

// Its address is the listeners' user data, so the object must stay where it was allocated; only
// the unique_ptr to it moves. Pointers start null so that the destructor can clean up after a
// return from any stage of open().
struct LayerSurface::Impl {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    zwlr_layer_shell_v1* shell = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    wp_fractional_scale_manager_v1* fractionalManager = nullptr;
    wp_viewporter* viewporter = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // Points into `outputs` without owning. Entries are not erased before destruction, so it stays
    // valid even after the output is removed. Null when the compositor announced no output.
    Output* chosen = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wp_viewport* viewport = nullptr;

    // The surface's size in surface coordinates, from the last configure event.
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool configured = false;
    std::uint32_t preferredScale = 0;  // in 1/120, 0 until the compositor prefers one
    // The applied values are what was last sent, not what the latest events ask for. 1 is the
    // protocol's default buffer scale, so an unscaled output needs no request.
    int appliedScale = 1;
    // No real size is -1, so the first fractional applyScale() always sends its destination.
    int appliedLogicalWidth = -1;
    int appliedLogicalHeight = -1;
    int appliedPixelWidth = 0;
    int appliedPixelHeight = 0;
    // 0 also means that the integer path was the last one applied.
    std::uint32_t appliedFraction = 0;
    bool closed = false;
    bool connectionLost = false;

    ~Impl();
    // A fractional scale is usable only with a viewport to map the buffer back to the surface's
    // size. Until the compositor has sent a preference, the output's integer scale counts.
    bool fractionalScaling() const {
        return fractional != nullptr && viewport != nullptr && preferredScale != 0;
    }
    int integerScale() const { return chosen != nullptr ? std::max(chosen->scale, 1) : 1; }
    // Halves round away from zero, as the fractional scale protocol asks: 1707 at a preferred
    // scale of 180 is 1707 x 180 / 120 = 2560.5, so 2561 pixels.
    int pixels(int logical) const {
        if (fractionalScaling()) {
            return static_cast<int>(std::lround(static_cast<double>(logical) * preferredScale / kScaleUnit));
        }
        return logical * integerScale();
    }
    void applyScale();
    // Reads and dispatches what arrives within `timeoutMs`; false once the connection is gone.
    bool waitForEvents(int timeoutMs);
    // Blocks until the compositor has handled all requests sent so far, and dispatches the events
    // that came before its answer.
    bool roundtrip() {
        if (wl_display_roundtrip(display) < 0) {
            connectionLost = true;
            return false;
        }
        return true;
    }
};

namespace {

// libwayland calls listeners through the table by event number and aborts on a null entry, so
// ignored events still need an empty function.
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
// An output may announce several modes; only the one flagged as current is kept.
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* o = static_cast<Output*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = factor > 0 ? factor : 1;
}
void outputName(void* data, wl_output*, const char* name) {
    static_cast<Output*>(data)->name = name;
}
void outputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone,
                                            outputScale,    outputName, outputDescription};

void xdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void xdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void xdgDone(void*, zxdg_output_v1*) {}
// Only fills a gap: wl_output has its own name event from version 4 on, and for older outputs this
// is the source of the name.
void xdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* o = static_cast<Output*>(data);
    if (o->name.empty()) {
        o->name = name;
    }
}
void xdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgName, xdgDescription};

// Runs mainly in open()'s first roundtrip, but also later from pump() when an output is plugged
// in. Such a late output is listed without an xdg object, and the chosen output stays the same.
void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version) {
    auto* s = static_cast<LayerSurface::Impl*>(data);
    // Binding above the announced version is a protocol error, and binding above `most` could
    // bring events the listener tables have no entry for. With `most` 4, an announced 6 binds 4
    // and an announced 3 binds 3.
    auto bind = [&](const wl_interface* kind, uint32_t most) {
        return wl_registry_bind(registry, name, kind, std::min(version, most));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        // Version 3 has buffer scales.
        s->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        s->shell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && version >= 2) {
        s->outputManager = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        s->fractionalManager =
            static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        s->viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto o = std::make_unique<Output>();
        o->global = name;
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        s->outputs.push_back(std::move(o));
    }
}

void registryGlobalRemove(void* data, wl_registry*, uint32_t name) {
    // The compositor closes our surface when its output goes; until then the output's scale is
    // kept as it was.
    auto* s = static_cast<LayerSurface::Impl*>(data);
    // Losing another output changes nothing here; its entry stays in the list until destruction.
    if (s->chosen != nullptr && s->chosen->global == name) {
        s->closed = true;
    }
}
const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

// Only records the size. The scale and destination follow in applyScale(), once the buffers fit.
void layerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
    auto* s = static_cast<LayerSurface::Impl*>(data);
    // The protocol requires the acknowledgement before the commit that answers this configure.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    // Anchored to every edge, the compositor always decides the size; 0 would leave it to us, and
    // then the output's own size is what covers it.
    int w = static_cast<int>(std::min<uint32_t>(width, 1u << 15));
    // The cap of 32768 keeps huge unsigned values from turning negative as int.
    int h = static_cast<int>(std::min<uint32_t>(height, 1u << 15));
    // The mode is in pixels, so it is divided down to surface units: 3840 x 2160 at scale 2 gives
    // 1920 x 1080.
    if ((w == 0 || h == 0) && s->chosen != nullptr && s->chosen->modeWidth > 0) {
        w = s->chosen->modeWidth / s->integerScale();
        h = s->chosen->modeHeight / s->integerScale();
    }
    // With no usable size the previous one is kept, and before the first one `configured` stays
    // false, so open() goes on waiting.
    if (w > 0 && h > 0) {
        s->logicalWidth = w;
        s->logicalHeight = h;
        s->configured = true;
    }
}
void layerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<LayerSurface::Impl*>(data)->closed = true;
}
const zwlr_layer_surface_v1_listener kLayerListener = {layerConfigure, layerClosed};

// width() and height() follow this value at once, while the compositor hears of it only through
// applyScale().
void preferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    static_cast<LayerSurface::Impl*>(data)->preferredScale = scale;
}
const wp_fractional_scale_v1_listener kFractionalListener = {preferredScale};

}  // namespace

// Objects go before what they were made from, and the layer role before its wl_surface, as the
// protocol demands. The connection is last, since destroying a proxy still needs it.
LayerSurface::Impl::~Impl() {
    if (viewport != nullptr) {
        wp_viewport_destroy(viewport);
    }
    if (fractional != nullptr) {
        wp_fractional_scale_v1_destroy(fractional);
    }
    if (layer != nullptr) {
        zwlr_layer_surface_v1_destroy(layer);
    }
    if (surface != nullptr) {
        wl_surface_destroy(surface);
    }
    for (auto& o : outputs) {
        if (o->xdg != nullptr) {
            zxdg_output_v1_destroy(o->xdg);
        }
        wl_output_destroy(o->output);
    }
    if (viewporter != nullptr) {
        wp_viewporter_destroy(viewporter);
    }
    if (fractionalManager != nullptr) {
        wp_fractional_scale_manager_v1_destroy(fractionalManager);
    }
    if (outputManager != nullptr) {
        zxdg_output_manager_v1_destroy(outputManager);
    }
    if (shell != nullptr) {
        zwlr_layer_shell_v1_destroy(shell);
    }
    if (compositor != nullptr) {
        wl_compositor_destroy(compositor);
    }
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    if (display != nullptr) {
        // Disconnecting does not send requests that are still buffered.
        wl_display_flush(display);
        wl_display_disconnect(display);
    }
}

// Sends only what changed. Both requests are pending surface state that takes effect with the next
// commit, so this must come before the commit that attaches matching buffers.
void LayerSurface::Impl::applyScale() {
    if (fractionalScaling()) {
        // The destination is in surface units, so a new size has to be sent even at an unchanged
        // scale. For 1280 x 720 at 180 the buffer is 1920 x 1080 and the destination 1280 x 720.
        if (appliedFraction != preferredScale || appliedLogicalWidth != logicalWidth ||
            appliedLogicalHeight != logicalHeight) {
            // Buffers at the pixel size, shown at the surface's size.
            wl_surface_set_buffer_scale(surface, 1);
            wp_viewport_set_destination(viewport, logicalWidth, logicalHeight);
            appliedFraction = preferredScale;
            appliedScale = 1;
        }
    } else if (appliedScale != integerScale() || appliedFraction != 0) {
        if (viewport != nullptr && appliedFraction != 0) {
            // -1, -1 unsets the destination; otherwise the buffer would still be stretched to the
            // old size instead of following the buffer scale.
            wp_viewport_set_destination(viewport, -1, -1);
        }
        appliedFraction = 0;
        appliedScale = integerScale();
        wl_surface_set_buffer_scale(surface, appliedScale);
    }
    appliedLogicalWidth = logicalWidth;
    appliedLogicalHeight = logicalHeight;
    // pump() compares against these to tell whether the existing buffers still fit.
    appliedPixelWidth = pixels(logicalWidth);
    appliedPixelHeight = pixels(logicalHeight);
}

LayerSurface::LayerSurface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr can only delete Impl where the type is complete.
LayerSurface::~LayerSurface() = default;

// `error` is written only on failure. Each early return drops `s`, whose destructor releases
// whatever had been created by then.
std::unique_ptr<LayerSurface> LayerSurface::open(const LayerSurfaceOptions& options, std::string& error) {
    auto s = std::make_unique<Impl>();
    s->display = wl_display_connect(nullptr);
    if (s->display == nullptr) {
        error = "no Wayland compositor could be reached (is WAYLAND_DISPLAY set?)";
        return nullptr;
    }
    s->registry = wl_display_get_registry(s->display);
    // Added before the first roundtrip, since events dispatched without a listener are dropped.
    wl_registry_add_listener(s->registry, &kRegistryListener, s.get());
    // The globals, then the outputs' first events, then the names of the outputs' xdg objects.
    if (!s->roundtrip() || !s->roundtrip()) {
        error = "the Wayland connection ended while its globals were read";
        return nullptr;
    }
    if (s->compositor == nullptr) {
        error = "the compositor offers no wl_compositor";
        return nullptr;
    }
    if (s->shell == nullptr) {
        error = "the compositor offers no layer shell (zwlr_layer_shell_v1)";
        return nullptr;
    }
    if (s->outputManager != nullptr) {
        for (auto& o : s->outputs) {
            // Done after the registry has been read in full, because the manager may be announced
            // later than the outputs.
            o->xdg = zxdg_output_manager_v1_get_xdg_output(s->outputManager, o->output);
            zxdg_output_v1_add_listener(o->xdg, &kXdgOutputListener, o.get());
        }
        if (!s->roundtrip()) {
            error = "the Wayland connection ended while the outputs were read";
            return nullptr;
        }
    }
    if (!options.output.empty()) {
        for (auto& o : s->outputs) {
            if (o->name == options.output) {
                s->chosen = o.get();
            }
        }
        if (s->chosen == nullptr) {
            error = "the compositor has no output named " + options.output + " (it has";
            for (auto& o : s->outputs) {
                error += " " + (o->name.empty() ? std::string("(unnamed)") : o->name);
            }
            error += s->outputs.empty() ? " none)" : ")";
            return nullptr;
        }
    } else if (!s->outputs.empty()) {
        // The first in the order in which the compositor announced them.
        s->chosen = s->outputs.front().get();
    }

    s->surface = wl_compositor_create_surface(s->compositor);
    // Nothing on it takes input: clicks and keys go to whatever is under it or to the locker.
    wl_region* none = wl_compositor_create_region(s->compositor);
    wl_surface_set_input_region(s->surface, none);
    // The surface has copied the region, so it can go at once.
    wl_region_destroy(none);
    // Both or neither: a preferred fraction would be of no use without a viewport to show it.
    if (s->fractionalManager != nullptr && s->viewporter != nullptr) {
        s->fractional = wp_fractional_scale_manager_v1_get_fractional_scale(s->fractionalManager, s->surface);
        wp_fractional_scale_v1_add_listener(s->fractional, &kFractionalListener, s.get());
        s->viewport = wp_viewporter_get_viewport(s->viewporter, s->surface);
    }
    const std::uint32_t layer = options.layer == ShellLayer::Overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY
                                                                     : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND;
    // A null output leaves the choice to the compositor; the integer scale then stays 1.
    s->layer = zwlr_layer_shell_v1_get_layer_surface(
        s->shell, s->surface, s->chosen != nullptr ? s->chosen->output : nullptr, layer, "gravemoor");
    zwlr_layer_surface_v1_add_listener(s->layer, &kLayerListener, s.get());
    // A size of 0 asks the compositor to decide, which the protocol permits only when the surface
    // is anchored to both opposite edges, as it is below.
    zwlr_layer_surface_v1_set_size(s->layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // -1 lets the surface reach under panels instead of being moved out of their reserved space.
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // Committed without a buffer to ask for the first configure; attaching one before that has
    // been acknowledged is a protocol error.
    wl_surface_commit(s->surface);
    // The first configure comes at once from any compositor; a termination signal or a compositor
    // that never sends it must not keep the saver waiting.
    const std::uint32_t started = timeGetTime();
    while (!s->configured && !s->closed) {
        if (terminationRequested()) {
            error = "asked to end before the surface was configured";
            return nullptr;
        }
        if (timeGetTime() - started > kConfigureWaitMs) {
            error = "the compositor did not configure the layer surface";
            return nullptr;
        }
        // Short waits let the loop notice a termination request and its deadline even when no
        // event arrives.
        if (!s->waitForEvents(100)) {
            error = "the Wayland connection ended before the surface was configured";
            return nullptr;
        }
    }
    // Checked even if a configure came as well, since both can arrive in one dispatch.
    if (s->closed) {
        error = "the compositor closed the layer surface before it was shown";
        return nullptr;
    }
    // A preferred fractional scale comes with the first configure where there is one.
    s->applyScale();
    // Only ownership moves; Impl keeps its address, so the listeners' pointers stay good.
    return std::make_unique<LayerSurface>(std::move(s));
}

// Follows the newest events, not the applied values, so after pump() it may differ from the
// buffers in use. That difference is the caller's cue to resize them.
int LayerSurface::width() const {
    return impl_->pixels(impl_->logicalWidth);
}

int LayerSurface::height() const {
    return impl_->pixels(impl_->logicalHeight);
}

// Follows libwayland's read protocol: a successful prepare must be ended by exactly one read or
// cancel on each path.
bool LayerSurface::Impl::waitForEvents(int timeoutMs) {
    // Preparing fails while events are still queued. They are dispatched first, or poll could
    // sleep with work already at hand.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            connectionLost = true;
            return false;
        }
    }
    // EAGAIN only means that the socket is full; the rest stays buffered for a later flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        connectionLost = true;
        return false;
    }
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    // A hang-up also counts as ready, and the read then reports the failure. A timeout or a poll
    // interrupted by a signal cancels the read and is no error, so open() gets to check for
    // termination.
    if (poll(&fd, 1, timeoutMs) > 0) {
        if (wl_display_read_events(display) < 0) {
            connectionLost = true;
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    // The listeners run here for what was just read. The error check also catches a protocol error
    // raised by the compositor.
    if (wl_display_dispatch_pending(display) < 0 || wl_display_get_error(display) != 0) {
        connectionLost = true;
        return false;
    }
    return true;
}

bool LayerSurface::pump() {
    Impl& s = *impl_;
    // Once gone, the connection is not touched again. The timeout of 0 keeps this from blocking
    // the drawing loop.
    if (s.closed || s.connectionLost || !s.waitForEvents(0)) {
        return false;
    }
    // A new scale with the same pixels (scale 2 on half the surface): the buffers already have the
    // right size and take the new scale with the next commit. A new size waits for its buffers.
    if (s.pixels(s.logicalWidth) == s.appliedPixelWidth &&
        s.pixels(s.logicalHeight) == s.appliedPixelHeight) {
        // With nothing changed this sends no request. If the pixel size differs, the step is left
        // to sizeApplied().
        s.applyScale();
    }
    // The dispatch above may just have closed the surface.
    return !s.closed;
}

bool LayerSurface::alive() const {
    return !impl_->closed && !impl_->connectionLost;
}

// Meaningful only once alive() is false; a lost connection takes precedence when both flags are
// set.
const char* LayerSurface::goneReason() const {
    return impl_->connectionLost ? "the connection to the Wayland compositor is gone"
                                 : "the compositor closed the layer surface";
}

// Borrowed: the pointer is valid only as long as this LayerSurface.
void* LayerSurface::display() const {
    return impl_->display;
}

void* LayerSurface::surface() const {
    return impl_->surface;
}

const std::string& LayerSurface::outputName() const {
    // Static, so that the returned reference outlives the call when there is no chosen output.
    static const std::string none;
    return impl_->chosen != nullptr ? impl_->chosen->name : none;
}

// Records the newest size as applied, so no pump() may come between reading width() and height()
// for the buffers and this call.
void LayerSurface::sizeApplied() {
    impl_->applyScale();
}

}  // namespace platform
