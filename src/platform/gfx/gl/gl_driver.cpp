/*
 * Answers adapter, mode and format queries from tables filled once at creation, and builds devices
 * on OpenGL contexts. createGlDriver gathers the adapters, either one made up from the options or
 * one per SDL display, then probes a context and hands both results to a GlDriver. The queries
 * read only those stored tables, while createDevice picks a context, settles which capabilities
 * apply to it and passes both to GlDevice. When drawing offscreen or into a host's surface, the
 * probed context is kept as a spare for the first device. SDL's video subsystem is shut down here
 * only if it was also started here.
 */
#include "platform/gfx/gl/gl_driver.hpp"

#include <cstdlib>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/gl/gl_context.hpp"
#include "platform/gfx/gl/gl_device.hpp"
#include "platform/gfx/gl/gl_probe.hpp"

namespace gfx::gl {

namespace {

// One display as the queries see it; its index in the driver's vector is the adapter number
// callers pass.
struct Adapter {
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
    // False when SDL gave no desktop mode or its pixel format maps to Unknown.
    // getAdapterDisplayMode then refuses instead of handing out desktop.
    bool desktopReadable = false;
};

// The adapter and capability tables stay as the constructor received them; createDevice is the one
// call that changes the driver, by taking the spare context and recording errors.
class GlDriver : public Driver {
  public:
    GlDriver(const GlDriverOptions& options, GlCapabilities caps, std::vector<Adapter> adapters,
             std::unique_ptr<GlContext> spareContext, bool ownsVideo)
        : options_(options),
          caps_(std::move(caps)),
          adapters_(std::move(adapters)),
          spare_(std::move(spareContext)),
          ownsVideo_(ownsVideo) {}

    ~GlDriver() override {
        // Members are destroyed only after this body ends, so the explicit reset is what puts the
        // context's end ahead of the SDL shutdown.
        spare_.reset();
        // SDL counts subsystem starts, so this balances the one start made in createGlDriver and
        // leaves video running when someone else had started it.
        if (ownsVideo_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    std::uint32_t getAdapterCount() const override { return static_cast<std::uint32_t>(adapters_.size()); }

    std::uint32_t getAdapterModeCount(std::uint32_t adapter) const override {
        return adapter < adapters_.size() ? static_cast<std::uint32_t>(adapters_[adapter].modes.size()) : 0;
    }

    Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode& out) const override {
        // The adapter test comes first, so the mode count is not looked up through an index past
        // the end. On failure out keeps its old value.
        if (adapter >= adapters_.size() || mode >= adapters_[adapter].modes.size()) {
            return kErrInvalidCall;
        }
        out = adapters_[adapter].modes[mode];
        return kOk;
    }

    Result getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& out) const override {
        if (adapter >= adapters_.size() || !adapters_[adapter].desktopReadable) {
            return kErrInvalidCall;
        }
        out = adapters_[adapter].desktop;
        return kOk;
    }

    Result getDeviceCaps(std::uint32_t adapter, DeviceType, Caps& out) const override {
        if (adapter >= adapters_.size()) {
            return kErrInvalidCall;
        }
        // Every adapter shares the one probe result; only the adapter number passed along differs.
        out = caps_.caps(adapter);
        return kOk;
    }

    Result checkDeviceType(std::uint32_t adapter, DeviceType, Format displayFormat, Format backBufferFormat,
                           bool) const override {
        // The display format only has to be known; the back buffer format must have passed the
        // probe. A bad adapter number gives kErrNotAvailable here, where most of the other queries
        // give kErrInvalidCall.
        if (adapter >= adapters_.size() || displayFormat == Format::Unknown ||
            !caps_.isColourTarget(backBufferFormat)) {
            return kErrNotAvailable;
        }
        return kOk;
    }

    Result checkDeviceFormat(std::uint32_t adapter, DeviceType, Format, std::uint32_t usage,
                             ResourceType resourceType, Format checkFormat) const override {
        if (adapter >= adapters_.size()) {
            return kErrInvalidCall;
        }
        bool ok = false;
        // Tested before the resource type, so a depth-stencil texture is judged as a depth format
        // and not as a texture.
        if (usage & Usage::DepthStencil) {
            ok = caps_.isDepthTarget(checkFormat);
        } else if (resourceType == ResourceType::Texture) {
            // Render-target textures face the stricter test. A4R4G4B4, for example, passes as a
            // plain texture but not as a render target, because it is not among the colour formats
            // the probe tries.
            ok = (usage & Usage::RenderTarget)
                     ? caps_.isColourTarget(checkFormat)
                     : caps_.isTextureFormat(checkFormat, options_.compressedOnSoftware);
        } else {
            ok = caps_.isColourTarget(checkFormat);
        }
        return ok ? kOk : kErrNotAvailable;
    }

    Result checkDepthStencilMatch(std::uint32_t adapter, DeviceType, Format, Format renderTargetFormat,
                                  Format depthFormat) const override {
        if (adapter >= adapters_.size()) {
            return kErrInvalidCall;
        }
        return caps_.matches(renderTargetFormat, depthFormat) ? kOk : kErrNotAvailable;
    }

    Result checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType, Format surfaceFormat, bool,
                                      MultiSampleType multiSample) const override {
        if (adapter >= adapters_.size() || !caps_.isColourTarget(surfaceFormat)) {
            return kErrNotAvailable;
        }
        // Zero means no multisampling, which a colour target always allows. It needs its own
        // answer because the probed lists hold only counts of 2 and up.
        if (multiSample == 0) {
            return kOk;
        }
        // The count must match one the driver reported: with 2, 4 and 8 on the list, 4 is accepted
        // and 3 is declined.
        return multiSample <= 16 && caps_.offersSamples(surfaceFormat, multiSample) ? kOk : kErrNotAvailable;
    }

    Result createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow, std::uint32_t,
                        PresentParameters& params, std::unique_ptr<Device>& out) override {
        out.reset();
        if (adapter >= adapters_.size() || type != DeviceType::Hal) {
            return kErrInvalidCall;
        }
        // Only a context made by createWindowContext uses this window; the other sources bring
        // their own surface.
        WindowHandle window = params.deviceWindow != nullptr ? params.deviceWindow : focusWindow;
        std::unique_ptr<GlContext> context;
        std::string error;
        // True for one call at most, since taking the spare leaves spare_ null. Later devices fall
        // through to the branches below and get a context of their own.
        const bool probedContext = (options_.offscreen || options_.hostSurfaceOnly) && spare_;
        if (probedContext) {
            // The spare is not put back if a later step fails; the next call then makes a new
            // context.
            context = std::move(spare_);
        } else if (options_.offscreen) {
            context = createOffscreenContext(error);
        } else if (options_.windowContext) {
            context = options_.windowContext(error);
        } else {
            context = createWindowContext(window, error);
        }
        if (!context) {
            lastError_ = error;
            return kErrNotAvailable;
        }
        // The device works with what the context it draws on offers: a window's context may come
        // from another driver than the one the adapters were asked through.
        const GlCapabilities own = probedContext ? caps_ : probeContext(*context);
        if (!own.valid) {
            lastError_ = "the device's OpenGL context offers no 3.3 core rendering";
            return kErrNotAvailable;
        }
        // This gives the context away, so the probing above has to come first.
        const Result made = GlDevice::create(std::move(context), own, adapter, params, out, error);
        if (failed(made)) {
            lastError_ = error;
        }
        return made;
    }

  private:
    GlDriverOptions options_;
    GlCapabilities caps_;
    std::vector<Adapter> adapters_;
    // Set only for offscreen and host-surface drivers, until the first createDevice call that
    // passes its argument checks takes it.
    std::unique_ptr<GlContext> spare_;
    bool ownsVideo_;
    std::string lastError_;
};

// Orders by width, then height, then the format's number, so 1280x720 comes before 1280x1024.
// Refresh rates are not compared.
bool modeLess(const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) {
        return a.width < b.width;
    }
    if (a.height != b.height) {
        return a.height < b.height;
    }
    return static_cast<std::uint32_t>(a.format) < static_cast<std::uint32_t>(b.format);
}

// Asks OpenGL what it offers the way the devices will draw: on a hidden SDL window when they draw
// into windows, offscreen on EGL when they draw offscreen (that context is kept for the first
// device).
GlCapabilities probe(std::unique_ptr<GlContext>& keep, bool windows, std::string& error) {
    if (!windows) {
        std::unique_ptr<GlContext> context = createOffscreenContext(error);
        if (!context) {
            return GlCapabilities{};
        }
        GlCapabilities caps = probeContext(*context);
        // Moving the unique_ptr leaves the context at the same address, so caps.probedOn still
        // points to it.
        keep = std::move(context);
        return caps;
    }
    // SDL needs a window created with the OpenGL flag before it can make a context; hidden and
    // tiny is enough, since nothing is shown.
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (hidden == nullptr) {
        error = SDL_GetError();
        return GlCapabilities{};
    }
    GlCapabilities caps;
    // The context lives only inside this if, so it is gone before its window is destroyed below.
    // If it can't be made, caps stays invalid and the window is still destroyed.
    if (std::unique_ptr<GlContext> windowContext = createWindowContext(hidden, error)) {
        caps = probeContext(*windowContext);
    }
    caps.probedOn = nullptr;  // that context is gone with its window
    SDL_DestroyWindow(hidden);
    return caps;
}

}  // namespace

// Channel order is ignored: RGB565 and BGR565 both become R5G6B5.
Format formatOfSdlPixelFormat(std::uint32_t f) {
    switch (f) {
        case SDL_PIXELFORMAT_RGB888:  // also SDL_PIXELFORMAT_XRGB8888
        case SDL_PIXELFORMAT_BGR888:  // also SDL_PIXELFORMAT_XBGR8888
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_BGRX8888:
            return Format::X8R8G8B8;
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_RGBA8888:
        case SDL_PIXELFORMAT_BGRA8888:
        // Ten-bit colour is reported as the 8-bit format with alpha, so a desktop running it still
        // counts as readable.
        case SDL_PIXELFORMAT_ARGB2101010:
            return Format::A8R8G8B8;
        case SDL_PIXELFORMAT_RGB565:
        case SDL_PIXELFORMAT_BGR565:
            return Format::R5G6B5;
        case SDL_PIXELFORMAT_RGB555:  // also SDL_PIXELFORMAT_XRGB1555
        case SDL_PIXELFORMAT_BGR555:
            return Format::X1R5G5B5;
        case SDL_PIXELFORMAT_ARGB1555:
        case SDL_PIXELFORMAT_ABGR1555:
            return Format::A1R5G5B5;
        case SDL_PIXELFORMAT_RGB24:
        case SDL_PIXELFORMAT_BGR24:
            return Format::R8G8B8;
        // A desktop mode that ends up here makes its adapter's desktop unreadable.
        default:
            return Format::Unknown;
    }
}

DisplayMode desktopInPixels(const std::vector<DisplayMode>& modes, const DisplayMode& desktop) {
    DisplayMode best = desktop;
    for (const DisplayMode& m : modes) {
        // Same proportions: width * desktop height == height * desktop width, but for the half
        // pixel a fractional scale rounds the desktop's size by.
        const auto cross = static_cast<std::int64_t>(m.width) * desktop.height;
        // Both products are taken in 64 bits, so large sizes don't wrap.
        const auto other = static_cast<std::int64_t>(m.height) * desktop.width;
        // A 2560x1440 output at scale 1.5 may give a desktop of 1707x960. The products are 2457600
        // and 2458080, 480 apart and within the tolerance of 2000. Against a 1280x720 desktop,
        // 1920x1200 is off by 153600 with 1560 allowed, so it is passed over.
        const bool proportional =
            std::abs(cross - other) <= static_cast<std::int64_t>(m.width + m.height) / 2;
        // A mode must be no smaller in either direction and larger in at least one, so best only
        // grows and an equal mode changes nothing.
        if (proportional && m.width >= best.width && m.height >= best.height &&
            (m.width > best.width || m.height > best.height)) {
            // Only the size is replaced; refresh rate and format stay those of the desktop.
            best.width = m.width;
            best.height = m.height;
        }
    }
    return best;
}

// out is cleared first and set only at the very end, so a failed call leaves it null.
Result createGlDriver(const GlDriverOptions& options, std::unique_ptr<Driver>& out, std::string& error) {
    out.reset();
    std::vector<Adapter> adapters;
    bool ownsVideo = false;
    if (options.offscreen || options.hostSurfaceOnly) {
        Adapter a;
        // The configured size is added last so that the desktop's own size is in the mode list
        // even when it is not a common one.
        const std::uint32_t sizes[][2] = {{640, 480},
                                          {800, 600},
                                          {1024, 768},
                                          {1280, 720},
                                          {1280, 1024},
                                          {1920, 1080},
                                          {options.width, options.height}};
        for (const auto& s : sizes) {
            for (Format f : {Format::X8R8G8B8, Format::R5G6B5}) {
                if (options.hostSurfaceTrueColour && f != Format::X8R8G8B8) {
                    continue;
                }
                const DisplayMode m{s[0], s[1], 60, f};
                // The configured size may repeat a fixed one. With the default 800x600 the list
                // holds six sizes in two formats, 12 modes, instead of 14.
                if (std::none_of(a.modes.begin(), a.modes.end(), [&](const DisplayMode& k) {
                        return k.width == m.width && k.height == m.height && k.format == m.format;
                    })) {
                    a.modes.push_back(m);
                }
            }
        }
        // Needed because the configured size was appended last: 1600x900 moves between 1280x1024
        // and 1920x1080.
        std::sort(a.modes.begin(), a.modes.end(), modeLess);
        a.desktop = DisplayMode{options.width, options.height, 60, Format::X8R8G8B8};
        a.desktopReadable = true;
        adapters.push_back(std::move(a));
    } else {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error = std::string("no display: ") + SDL_GetError();
                return kFail;
            }
            ownsVideo = true;
        }
        // SDL returns a negative number on failure; the loop then does not run and the empty
        // adapter list is reported below.
        const int displays = SDL_GetNumVideoDisplays();
        for (int d = 0; d < displays; ++d) {
            Adapter a;
            const int count = SDL_GetNumDisplayModes(d);
            for (int i = 0; i < count; ++i) {
                SDL_DisplayMode m;
                // Sizes are checked while still signed, before the casts to unsigned.
                if (SDL_GetDisplayMode(d, i, &m) == 0 && m.w > 0 && m.h > 0) {
                    a.modes.push_back(DisplayMode{
                        static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                        static_cast<std::uint32_t>(m.refresh_rate), formatOfSdlPixelFormat(m.format)});
                }
            }
            SDL_DisplayMode desktop;
            if (SDL_GetDesktopDisplayMode(d, &desktop) == 0) {
                a.desktop = DisplayMode{
                    static_cast<std::uint32_t>(desktop.w), static_cast<std::uint32_t>(desktop.h),
                    static_cast<std::uint32_t>(desktop.refresh_rate), formatOfSdlPixelFormat(desktop.format)};
                a.desktopReadable = a.desktop.format != Format::Unknown;
                // Windows there are made for high pixel densities: desktop settings then draw at the
                // output's own pixel size, not the scaled one.
                if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0) {
                    // Only the size can change here, so desktopReadable, set just above from the
                    // format, still holds.
                    a.desktop = desktopInPixels(a.modes, a.desktop);
                }
            }
            // Added even without modes or a readable desktop, so that adapter numbers stay equal
            // to SDL's display indices.
            adapters.push_back(std::move(a));
        }
        if (adapters.empty()) {
            error = "no display";
            // No driver exists yet whose destructor could undo the start, so each failure from
            // here on has to do it.
            if (ownsVideo) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
            return kFail;
        }
    }
    std::unique_ptr<GlContext> spare;
    GlCapabilities caps;
    if (options.hostSurfaceOnly) {
        if (options.windowContext) {
            spare = options.windowContext(error);
        }
        if (spare) {
            caps = probeContext(*spare);
        } else if (error.empty()) {
            // A reason given by the callback is kept; this one serves when there is no callback or
            // it gave none.
            error = "no surface to draw into";
        }
    } else {
        // Fills spare only when offscreen; for windows it stays null and each device makes its own
        // context.
        caps = probe(spare, !options.offscreen, error);
    }
    // Also catches the case where no context could be made, since caps is then still in its
    // default, invalid state.
    if (!caps.valid) {
        if (error.empty()) {
            error = "no OpenGL 3.3";
        }
        spare.reset();
        if (ownsVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        return kFail;
    }

    // From here the driver's destructor has the duty to shut SDL video down.
    out = std::make_unique<GlDriver>(options, std::move(caps), std::move(adapters), std::move(spare),
                                     ownsVideo);
    return kOk;
}

}  // namespace gfx::gl
