#include "platform/sdl_window_system.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include "platform/clock.hpp"
#include "platform/termination_signal.hpp"
#include "platform/x11_connection.hpp"
#include "platform/x11_preview_window.hpp"

namespace platform {
namespace {

// The class name other programs see (WM_CLASS on X11).
constexpr const char* kWindowClass = "Gravemoor 3D Screensaver";
// A bound on one gathering of SDL's queue, so that a flood of input cannot keep it going.
constexpr int kMaxPolledAtOnce = 1024;

// Lets a unique_ptr own a surface. For a surface made around existing pixels SDL frees only its
// own header, so the Image keeps its data.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

void setIcon(SDL_Window* window, const Image& icon) {
    // SDL would read width * height pixels through a bare pointer, so the vector must hold exactly
    // that many: a 32x32 icon needs 1024 entries. Any other icon is ignored and the window keeps
    // its default one.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height)) {
        return;
    }
    // SDL copies the pixels; it only reads through the pointer.
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888));
    // A surface that could not be made leaves the window without this icon, which is no reason to
    // fail its creation.
    if (surface) {
        SDL_SetWindowIcon(window, surface.get());
    }
}

// Like a window class with a black brush: the X server itself fills every exposed part with black
// before anybody draws, so windows without a device show black and never garbage.
void paintBlackBackground(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks the version in the structure before filling it in, so it must be set before the
    // call.
    SDL_VERSION(&info.version);
    // On Wayland there is no X window to paint, and the function leaves quietly.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
    // Setting the background changes nothing already on the screen; clearing repaints the window
    // with it at once.
    XClearWindow(display, info.info.x11.window);
    XFlush(display);
}

}  // namespace

SdlWindowSystem::SdlWindowSystem() = default;

SdlWindowSystem::~SdlWindowSystem() {
    // Windows go before the video subsystem they belong to. Taking them from the back spares the
    // vector moving the remaining slots.
    while (!slots_.empty()) {
        destroySlot(slots_.size() - 1);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Quit();
}

bool SdlWindowSystem::startVideo() {
    if (videoStarted_ || videoFailed_) {
        return videoStarted_;
    }
    // Our own SIGTERM/SIGINT handlers end the saver through its teardown; SDL's would only
    // queue a quit event that the window procedure never sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Losing focus ends a full-screen saver anyway; minimising first would only flash the desktop.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A screensaver must not inhibit the desktop's own screen blanking and locking.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    // In a Wayland session the saver's own windows are Wayland's, crisp under any scale; X11
    // (XWayland) where SDL's Wayland driver cannot start. SDL_VIDEODRIVER still decides when set.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (preferWayland_ && wayland != nullptr && wayland[0] != '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        videoFailed_ = true;
        return false;
    }
    // Without a desktop SDL falls back to drivers that show nothing and take no input: a saver
    // there could never be seen nor ended. They serve only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (requested == nullptr || requested[0] == '\0') &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoFailed_ = true;
        return false;
    }
    videoStarted_ = true;
    endProcessWhenDisplayIsLost();
    return true;
}

std::vector<DisplayInfo> SdlWindowSystem::displays(std::size_t limit) {
    std::vector<DisplayInfo> out;
    if (!startVideo()) {
        return out;
    }
    // A negative count, SDL's sign of an error, skips the loop and gives an empty list.
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count && out.size() < limit; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) != 0) {
            // A display without readable bounds is left out and does not count towards `limit`.
            continue;
        }
        DisplayInfo info;
        const char* name = SDL_GetDisplayName(i);
        info.deviceName = name != nullptr ? name : "";
        info.monitorName = info.deviceName;
        info.attached = r.w > 0 && r.h > 0;
        // Goes by SDL's index, not by the place in the list: if display 0 was skipped, no entry is
        // primary.
        info.primary = i == 0;
        // Right and bottom lie one past the last pixel: a 1920x1080 display at x = 1920 gets left
        // 1920 and right 3840.
        info.bounds = Rect{r.x, r.y, r.x + r.w, r.y + r.h};
        out.push_back(std::move(info));
    }
    return out;
}

WindowId SdlWindowSystem::createWindow(const WindowDesc& desc) {
    Slot fresh;
    if (desc.style == WindowStyle::Child) {
        fresh.preview = X11PreviewWindow::create(desc.parent);
        if (!fresh.preview) {
            return kNoWindow;
        }
    } else {
        if (!startVideo() || desc.rect.width() <= 0 || desc.rect.height() <= 0) {
            return kNoWindow;
        }
        // On a HiDPI output (Wayland) the drawable has the output's pixels, not the scaled size.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (desc.style == WindowStyle::FullScreenPopup) {
            flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        fresh.sdl = SDL_CreateWindow(desc.title.c_str(), desc.rect.left, desc.rect.top, desc.rect.width(),
                                     desc.rect.height(), flags);
        if (fresh.sdl == nullptr) {
            return kNoWindow;
        }
        if (desc.icon != nullptr) {
            setIcon(fresh.sdl, *desc.icon);
        }
        if (const Slot* owner = slot(desc.owner); owner != nullptr && owner->sdl != nullptr) {
            SDL_SetWindowModalFor(fresh.sdl, owner->sdl);
        }
        paintBlackBackground(fresh.sdl);
    }
    fresh.id = nextId_++;
    fresh.owner = desc.owner;
    const WindowId id = fresh.id;
    slots_.push_back(std::move(fresh));
    dispatch(Event{EventKind::Create, id, 0});
    return id;
}

void SdlWindowSystem::destroySlot(std::size_t index) {
    // The id is needed after the slot is gone. Erasing the slot destroys a preview through its
    // unique_ptr, while the SDL window is a plain pointer and needs the explicit call.
    const WindowId id = slots_[index].id;
    if (slots_[index].sdl != nullptr) {
        SDL_DestroyWindow(slots_[index].sdl);
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
    timers_.killWindow(id);
    activation_.windowGone(id, timeGetTime());
    // Events still waiting for the window would otherwise reach the procedure after its end. Quit
    // concerns the whole program and stays.
    std::erase_if(pending_, [id](const Event& e) { return e.window == id && e.kind != EventKind::Quit; });
}

void SdlWindowSystem::destroyWindow(WindowId window) {
    if (window == kNoWindow) {
        return;
    }
    // Owned windows go first, as they do with their owner.
    std::vector<WindowId> owned;
    // The ids are gathered first because each destruction erases from `slots_`, which would upset
    // a loop running over it.
    for (const Slot& s : slots_) {
        if (s.owner == window) {
            owned.push_back(s.id);
        }
    }
    for (WindowId id : owned) {
        destroyWindow(id);
    }
    // Searched for only now, since removing the owned windows may have shifted the indices.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].id == window) {
            destroySlot(i);
            return;
        }
    }
}

// The pointer holds only until a window is created or destroyed, as both may move the slots.
// kNoWindow finds nothing.
SdlWindowSystem::Slot* SdlWindowSystem::slot(WindowId window) {
    for (Slot& s : slots_) {
        if (s.id == window && window != kNoWindow) {
            return &s;
        }
    }
    return nullptr;
}

const SdlWindowSystem::Slot* SdlWindowSystem::slot(WindowId window) const {
    return const_cast<SdlWindowSystem*>(this)->slot(window);
}

bool SdlWindowSystem::isWindow(WindowId window) const {
    const Slot* s = slot(window);
    // A preview destroyed along with its host keeps its slot until `destroyWindow`, but no longer
    // counts as a window.
    return s != nullptr && (s->sdl != nullptr || (s->preview && s->preview->alive()));
}

bool SdlWindowSystem::pixelSize(WindowId window, int& width, int& height) const {
    const Slot* s = slot(window);
    if (s == nullptr || s->sdl == nullptr) {
        return clientSize(window, width, height);
    }
    SDL_GL_GetDrawableSize(s->sdl, &width, &height);
    return true;
}

bool SdlWindowSystem::clientSize(WindowId window, int& width, int& height) const {
    const Slot* s = slot(window);
    if (s == nullptr) {
        return false;
    }
    // A stored slot has either an SDL window or a preview, so without the first the second can be
    // used unchecked.
    if (s->sdl != nullptr) {
        SDL_GetWindowSize(s->sdl, &width, &height);
        return true;
    }
    width = s->preview->width();
    height = s->preview->height();
    return true;
}

WindowId SdlWindowSystem::fromSdlId(std::uint32_t sdlId) const {
    for (const Slot& s : slots_) {
        if (s.sdl != nullptr && SDL_GetWindowID(s.sdl) == sdlId) {
            return s.id;
        }
    }
    return kNoWindow;
}

WindowId SdlWindowSystem::firstWindow() const {
    return slots_.empty() ? kNoWindow : slots_.front().id;
}

bool SdlWindowSystem::translate(const SDL_Event& e) {
    const std::size_t before = pending_.size();
    const auto target = [this](std::uint32_t sdlId) {
        const WindowId id = fromSdlId(sdlId);
        return id != kNoWindow ? id : firstWindow();
    };
    switch (e.type) {
        case SDL_WINDOWEVENT: {
            const WindowId id = fromSdlId(e.window.windowID);
            if (id == kNoWindow) {
                break;
            }
            heldKeys_.windowEvent();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    pending_.push_back(Event{EventKind::Close, id, 0});
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    pending_.push_back(Event{EventKind::Paint, id, 0});
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    activation_.focusGained(id, timeGetTime());
                    // Reported in its place among the other events: a gain and a loss that waited
                    // together (focus taken away while the saver was loading) are both seen.
                    if (const std::optional<bool> change = activation_.poll(timeGetTime())) {
                        pending_.push_back(Event{EventKind::ActivateApp, firstWindow(), *change ? 1u : 0u});
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    activation_.focusLost(id, timeGetTime());
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYDOWN:
            if (heldKeys_.keyDown(e.key.keysym.scancode, e.key.repeat != 0)) {
                pending_.push_back(Event{EventKind::KeyDown, target(e.key.windowID),
                                         static_cast<std::uint32_t>(e.key.keysym.sym)});
            }
            break;
        case SDL_KEYUP:
            heldKeys_.keyUp(e.key.keysym.scancode);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            EventKind kind;
            if (e.button.button == SDL_BUTTON_LEFT) {
                kind = EventKind::LeftButtonDown;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                kind = EventKind::RightButtonDown;
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                kind = EventKind::MiddleButtonDown;
            } else {
                break;
            }
            pending_.push_back(Event{kind, target(e.button.windowID), 0});
            break;
        }
        case SDL_MOUSEMOTION: {
            // The cursor is asked for before every move, as the handler expects. Moves that
            // wait together are one move, as on Windows.
            const WindowId id = target(e.motion.windowID);
            const bool waiting = std::any_of(pending_.begin(), pending_.end(), [id](const Event& p) {
                return p.kind == EventKind::MouseMove && p.window == id;
            });
            if (waiting) {
                break;
            }
            pending_.push_back(Event{EventKind::SetCursor, id, 0});
            pending_.push_back(Event{EventKind::MouseMove, id, 0});
            break;
        }
        case SDL_QUIT:
            pending_.push_back(Event{EventKind::Quit, kNoWindow, 0});
            break;
        default:
            break;
    }
    return pending_.size() > before;
}

// Hands out one event per call, and the order of the steps is the priority of the sources.
bool SdlWindowSystem::peekEvent(Event& out) {
    const auto takePending = [&] {
        out = pending_.front();
        pending_.pop_front();
        return true;
    };
    if (!pending_.empty()) {
        return takePending();
    }
    // The request stays true once made, so `terminationSeen_` keeps it to a single Close. This
    // works without SDL video too, as for a lone preview.
    if (!terminationSeen_ && terminationRequested()) {
        terminationSeen_ = true;
        out = Event{EventKind::Close, firstWindow(), 0};
        return true;
    }
    if (videoStarted_) {
        // Everything SDL holds at once, so that the moves among it merge.
        SDL_Event e;
        for (int n = 0; n < kMaxPolledAtOnce && SDL_PollEvent(&e) == 1; ++n) {
            translate(e);
        }
        if (!pending_.empty()) {
            return takePending();
        }
    }
    // Destroy leaves the slot in place; it goes with `destroyWindow`.
    for (Slot& s : slots_) {
        X11PreviewWindow::Happening happening;
        if (s.preview && s.preview->poll(happening)) {
            out = Event{
                happening == X11PreviewWindow::Happening::Exposed ? EventKind::Paint : EventKind::Destroy,
                s.id, 0};
            return true;
        }
    }
    // Reached only when no input waits. The tracker answers nothing while there is no change to
    // report, otherwise true for active, passed on as 1, or false, passed on as 0.
    const std::uint32_t now = timeGetTime();
    if (const std::optional<bool> change = activation_.poll(now)) {
        out = Event{EventKind::ActivateApp, firstWindow(), *change ? 1u : 0u};
        return true;
    }
    // Timers come last, so a short period cannot hold back input.
    return timers_.takeDue(now, out);
}

void SdlWindowSystem::postUser(WindowId window) {
    pending_.push_back(Event{EventKind::User, window, 0});
}

// Queued behind the events already waiting, which are still delivered first.
void SdlWindowSystem::postQuit() {
    pending_.push_back(Event{EventKind::Quit, kNoWindow, 0});
}

void SdlWindowSystem::setTimer(WindowId window, std::uint32_t id, std::uint32_t periodMs) {
    timers_.set(window, id, periodMs, timeGetTime());
}

void SdlWindowSystem::killTimer(WindowId window, std::uint32_t id) {
    timers_.kill(window, id);
}

void SdlWindowSystem::hideCursor() {
    if (videoStarted_) {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

// Only SetCursor has a default effect, and only on SDL windows; other events are dropped with
// result 0.
EventResult SdlWindowSystem::defaultHandling(const Event& event) {
    if (event.kind == EventKind::SetCursor) {
        const Slot* s = slot(event.window);
        if (s != nullptr && s->sdl != nullptr) {
            SDL_ShowCursor(SDL_ENABLE);  // the class cursor, the arrow
        }
    }
    return 0;
}

// Does nothing for SDL windows and unknown ids.
void SdlWindowSystem::drawImage(WindowId window, const Image& image, int x, int y) {
    Slot* s = slot(window);
    if (s != nullptr && s->preview) {
        s->preview->draw(image, x, y);
    }
}

SDL_Window* SdlWindowSystem::sdlWindow(WindowId window) const {
    const Slot* s = slot(window);
    return s != nullptr ? s->sdl : nullptr;
}

}  // namespace platform
