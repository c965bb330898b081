#include "app/saver_app.hpp"

#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "app/config_dialog_host.hpp"
#include "app/dialog_language.hpp"
#include "app/frame_pacing.hpp"
#include "app/host_contexts.hpp"
#include "math/random.hpp"
#include "media/resources.hpp"
#include "media/text_table.hpp"
#include "platform/bitmap_image.hpp"
#include "platform/clock.hpp"
#include "platform/foreign_window.hpp"
#include "platform/gfx/gl/gl_driver.hpp"
#include "platform/message_box.hpp"
#include "platform/registry_file.hpp"
#include "platform/sdl_window_system.hpp"
#include "platform/termination_signal.hpp"
#include "render/buffer_pool.hpp"
#include "render/device_creation.hpp"
#include "render/device_state.hpp"
#include "render/frame_cycle.hpp"
#include "render/loading_screen.hpp"
#include "render/texture_cache.hpp"
#include "render/texture_manager.hpp"
#include "ui/config_dialog_model.hpp"
#include "ui/enumeration_modes.hpp"
#include "ui/gtk_config_dialog.hpp"

namespace app {
namespace {

using platform::Event;
using platform::EventKind;
using platform::EventResult;

void noticeBox(std::string_view text, std::string_view caption) {
    platform::showMessageBox(text, caption, platform::MessageBoxIcon::None);
}

// A resource that is not there and one that does not decode look the same to the caller: no image.
// The window then goes without its icon, or the preview without its picture.
std::optional<platform::Image> loadBitmapResource(std::string_view type, std::uint32_t id) {
    media::ResourceView view;
    platform::Image image;
    if (!media::findResource(type, id, view) || !platform::decodeBitmap(view.data, view.size, image)) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

SaverApp::SaverApp() : registryPath(platform::defaultRegistryPath()) {
    media::DefaultSettingsText text(noticeBox);
    text.parseResource();
    const media::LoadedDefaults loaded = media::loadDefaults(text);
    defaults = loaded.block;
    fireRenderingDefault = loaded.fireRendering;
    // A working copy: run() reads the stored values into settings, while defaults keeps the values
    // of the text resource.
    settings = defaults;
    debugWindowed = false;
    logEnabled = false;
}

SaverApp::~SaverApp() = default;

void SaverApp::setWindowSystem(std::unique_ptr<platform::WindowSystem> windowSystem) {
    windowSystem_ = std::move(windowSystem);
}

void SaverApp::drawInto(std::unique_ptr<platform::HostedWindowSystem> windowSystem) {
    // The plain pointer is taken before the move empties the argument. windowSystem_ owns the
    // object, so replacing it later would leave hostedWindows_ dangling.
    hostedWindows_ = windowSystem.get();
    windowSystem_ = std::move(windowSystem);
    platform::setMessageBoxSink(&hostedBoxes_);
}

platform::WindowSystem& SaverApp::windowSystem() {
    if (!windowSystem_) {
        auto sdl = std::make_unique<platform::SdlWindowSystem>();
        // The saver's own windows; the dialog and previews stay where their X windows are.
        if (mode == SaverMode::Saver || mode == SaverMode::Test) {
            sdl->preferWayland();
        }
        windowSystem_ = std::move(sdl);
    }
    return *windowSystem_;
}

EventResult SaverApp::handleWindowMessage(const Event& event) {
    return windowSystem().defaultHandling(event);
}

SaverMode SaverApp::parseCommandLine(std::string_view text) {
    // The qualifier matters: inside the class the bare name finds this one-parameter member and
    // hides the free function, which also receives argWindow to fill in.
    return app::parseCommandLine(text, argWindow);
}

void SaverApp::reportFatal(std::string_view text) {
    // A start can fail before there is a window system, and the box then has no parent. Reporting
    // does not stop anything by itself: the caller still has to return.
    platform::showMessageBox(text, "Error!", platform::MessageBoxIcon::Error,
                             windowSystem_ ? windowSystem_->sdlWindow(mainWindow) : nullptr);
    exitStatus_ = EXIT_FAILURE;
}

void SaverApp::create(std::string_view commandLine) {
    media::textTable().loadResource(dialogTextResourceFromEnvironment());
    setDefaults();
    if (developer.log) {
        logEnabled = true;
    }
    // The dialog toolkit initialises its own controls when the dialog opens.
    mode = parseCommandLine(commandLine);
    // Recording and benchmarking run the full-screen saver, offscreen.
    developerRun_.configure(developer);
    modelView_.configure(developer);
    if (debugWindowed || developer.offscreen() || hosted()) {
        mode = SaverMode::Saver;
    }

    log.enabled = logEnabled;
    if (mode == SaverMode::Preview || mode == SaverMode::Test || mode == SaverMode::Saver) {
        log.open("Saver_Log.txt");
    } else if (mode == SaverMode::Config) {
        log.open("Config_Log.txt");
    }
    if (hosted()) {
        watchHostDisplay();
    }

    // Without a display the dialog cannot be shown, and the adapters' failure would say less.
    if (mode == SaverMode::Config && windowSystem().displays(kMaxDisplays).empty()) {
        sayConfigNeedsADisplay();
        mayRun = false;
        return;
    }

    // The adapters, in every mode. A failure has shown its "Error!" box: the process ends with 1.
    enumeration.log = &deviceHost_;
    mayRun = enumeration.enumerate([this](std::unique_ptr<gfx::Driver>& out) {
        return driverFactory ? driverFactory(out) : makeDriver(out);
    }) == 0;
    if (!mayRun) {
        exitStatus_ = EXIT_FAILURE;
        return;
    }

    // Another saver with windows, or an open configuration dialog, ends this start at once and
    // silently. Each mode then holds the lock of what it shows until the process ends.
    using platform::LockKind;
    const bool showsWindows =
        mode == SaverMode::Preview || mode == SaverMode::Test || mode == SaverMode::Saver;
    if (developer.offscreen() || hosted()) {
        // An offscreen run shows nothing, and every monitor's host window has a process of its own:
        // neither blocks nor yields to others.
        mayRun = true;
    } else if (showsWindows) {
        mayRun = locks_.acquire(LockKind::Saver) && !locks_.heldElsewhere(LockKind::Dialog);
    } else if (mode == SaverMode::Config) {
        mayRun = locks_.acquire(LockKind::Dialog) && !locks_.heldElsewhere(LockKind::Saver);
    } else {
        mayRun = !locks_.heldElsewhere(LockKind::Saver) && !locks_.heldElsewhere(LockKind::Dialog);
    }
    if (!mayRun) {
        locks_.release(LockKind::Saver);
        locks_.release(LockKind::Dialog);
        return;
    }

    beforeWindows();
    enumerateDisplays();

    if (showsWindows) {
        const bool created = createWindows();
        if (!created) {
            log.write("Cannot create Saver Window!");
        }
        log.write("Create Saver Window complete");
        // Without its window a preview has nothing to show and nothing would ever end it.
        if (!created && mode == SaverMode::Preview) {
            mayRun = false;
            return;
        }
    }
    if (mode == SaverMode::Preview) {
        runPreviewStartLoop();
    }
}

void SaverApp::runPreviewStartLoop() {
    platform::WindowSystem& ws = windowSystem();
    // The loop ends through handleEvent(): the posted User event starts a 500 ms timer, and that
    // timer's event clears previewStarting. The flag is set before the post so that the loop is
    // entered whenever the event is handled.
    previewStarting = true;
    ws.postUser(mainWindow);
    while (previewStarting) {
        Event event;
        ws.waitEvent(event);
        if (event.kind == EventKind::Quit) {
            ws.postQuit();  // for the main loop
            break;
        }
        ws.dispatch(event);
    }
}

void SaverApp::enumerateDisplays() {
    displayCount = 0;
    displays = {};
    const std::vector<platform::DisplayInfo> found = windowSystem().displays(kMaxDisplays);
    for (const platform::DisplayInfo& info : found) {
        // The limit was already passed to displays(), but the table has a fixed size, so a longer
        // answer is cut here too.
        if (displayCount >= kMaxDisplays) {
            break;
        }
        DisplayRecord& record = displays[displayCount];
        record = DisplayRecord{};
        record.deviceText = info.deviceName.substr(0, 127);
        record.monitorText = info.monitorName.substr(0, 127);
        if (info.attached) {
            // Where the display lies on the desktop. (On Windows the primary display is always
            // the origin; on X11 it may lie anywhere, so its own position counts.)
            record.desktop = info.bounds;
            // Numbered from 1 so that 0 can mean a display that is not part of the desktop, which
            // createWindows() skips. Of three displays with the second one detached, the records
            // hold 1, 0 and 3.
            record.monitor = static_cast<std::uint32_t>(displayCount + 1);
        }
        ++displayCount;
    }
}

bool SaverApp::createWindows() {
    platform::WindowSystem& ws = windowSystem();
    // Installed before the first window, because Create can be dispatched from inside
    // createWindow() and the preview loads its bitmap on that event.
    ws.setWindowProcedure([this](const Event& event) { return handleEvent(event); });
    const std::optional<platform::Image> icon = loadBitmapResource("ICON", media::resource_id::kIcon);

    platform::WindowDesc desc;
    desc.title = kWindowTitle;
    // Points into the local above, which therefore has to stay alive until the last createWindow()
    // call of this function.
    desc.icon = icon ? &*icon : nullptr;
    mainWindow = platform::kNoWindow;
    switch (mode) {
        case SaverMode::Preview:
            desc.style = platform::WindowStyle::Child;
            desc.parent = argWindow;
            mainWindow = ws.createWindow(desc);
            break;
        case SaverMode::Test:
            desc.style = platform::WindowStyle::Captioned;
            // A rectangle holds its edges, not its size: this one is 600 by 400. A host geometry
            // of 800x600+10+20 becomes 10, 20, 810, 620.
            desc.rect = platform::Rect{50, 50, 650, 450};
            if (host.geometryGiven) {  // -window -geometry WxH+X+Y
                desc.rect = platform::Rect{host.x, host.y, host.x + host.width, host.y + host.height};
            }
            mainWindow = ws.createWindow(desc);
            break;
        case SaverMode::Saver:
            desc.style = platform::WindowStyle::FullScreenPopup;
            for (std::size_t i = 0; i < displayCount; ++i) {
                DisplayRecord& record = displays[i];
                if (record.monitor == 0) {
                    continue;
                }
                desc.rect = record.desktop;
                // The first window has no owner, since mainWindow is still kNoWindow; the later
                // ones belong to that first window.
                desc.owner = mainWindow;
                record.window = ws.createWindow(desc);
                if (record.window == platform::kNoWindow) {
                    // Windows opened so far stay open and mainWindow stays set. create() logs the
                    // failure and lets a full-screen saver go on with them.
                    return false;
                }
                if (mainWindow == platform::kNoWindow) {
                    mainWindow = record.window;
                }
            }
            break;
        default:
            break;
    }
    // Also reached when no display is attached, or when the window system refused the preview's
    // child window.
    if (mainWindow == platform::kNoWindow) {
        return false;
    }
    ws.hideCursor();
    return true;
}

void SaverApp::watchHostDisplay() {
    // Only an X server's death can leave the main thread stuck in a present; a Wayland connection
    // that ends fails every call at once, and the run ends through its teardown.
    auto* xWindow = dynamic_cast<platform::ForeignWindow*>(&hostedWindows_->hostWindow());
    if (xWindow == nullptr) {
        return;
    }
    const bool watching = displayWatchdog_.watch(xWindow->connectionSocket(), [this] {
        stopSoundAtOnce();
        log.close();
        std::fputs("gravemoor: the display connection was lost; ending\n", stderr);
    });
    if (!watching) {
        std::fputs("gravemoor: the display connection cannot be watched\n", stderr);
    }
}

void SaverApp::run() {
    // The connection closes after the run; nothing may watch it then.
    struct StopWatching {
        platform::DisplayWatchdog& watchdog;
        ~StopWatching() { watchdog.stop(); }
    } stopWatching{displayWatchdog_};
    if (!mayRun) {
        return;
    }
    switch (mode) {
        case SaverMode::Config:
            runConfig();
            return;
        case SaverMode::PasswordChange:
            changePassword(argWindow);
            return;
        default:
            break;
    }
    readSettings(registryPath, settings);
    readExtraSettings();
    applyHostOptions();
    if (developer.offscreen()) {
        // Recording and benchmarking make pictures, not sound.
        settings.music = false;
        settings.sfx = false;
    }
    // The hardware decides: stale or impossible stored values give way to what it offers.
    enumeration.selectMode(
        static_cast<std::uint32_t>(settings.width), static_cast<std::uint32_t>(settings.height),
        static_cast<std::uint32_t>(settings.bitCount), static_cast<std::uint32_t>(settings.fsaa));
    settings.width = static_cast<std::int32_t>(enumeration.selected.width);
    settings.height = static_cast<std::int32_t>(enumeration.selected.height);
    settings.bitCount = static_cast<std::int32_t>(render::bitCountOf(enumeration.selected.format));
    settings.fsaa = static_cast<std::int32_t>(enumeration.selected.multiSample);
    // Asked to end while the settings were read: no device and no loading, only the teardown.
    if (!platform::terminationRequested()) {
        startSaver();
    }
    // Every way out of the saver tears it down, not only the closing events that call
    // requestClose, so nothing it changed outlives it.
    if (!shutdownDone_) {
        shutdown();
    }
    windowSystem().destroyWindow(mainWindow);
}

void SaverApp::setDialogRunner(DialogRunner runner) {
    dialogRunner_ = std::move(runner);
}

void SaverApp::runConfig() {
    // The dialog is built on the host and the modes. Declared in this order, both are destroyed
    // after it.
    ConfigDialogHost host(*this);
    ui::EnumerationModes modes(enumeration, media::textTable());
    ui::ConfigDialogModel dialog(host, modes, media::textTable());
    const int result = dialogRunner_ ? dialogRunner_(dialog) : ui::runConfigDialog(dialog);
    if (result == ui::kNoDisplay) {
        sayConfigNeedsADisplay();
    }
}

void SaverApp::sayConfigNeedsADisplay() {
    std::fputs("gravemoor: the configuration dialog needs a display\n", stderr);
    log.close();
    exitStatus_ = EXIT_FAILURE;
}

void SaverApp::beginSettingsWrite() {
    settingsWrite_ = std::make_unique<platform::RegistryKey>();
    // Failing to open the key is not reported here. The object is kept either way, and
    // commitSettingsWrite() finds it closed and shows the error. Until then the key stays open in
    // settingsWrite_.
    if (settingsWrite_->create(registryPath, kSettingsKey, platform::RegistryAccess::Write)) {
        writeSettings(*settingsWrite_, settings);
    }
}

bool SaverApp::commitSettingsWrite() {
    // Without a write begun before there is nothing to save: the answer is false, but no box
    // appears and the exit status stays as it is.
    if (!settingsWrite_) {
        return false;
    }
    const bool saved = settingsWrite_->isOpen() && settingsWrite_->flush();
    if (!saved) {
        platform::showMessageBox(
            "The settings could not be saved to " + registryPath + ": " + settingsWrite_->error() + ".",
            "Error!", platform::MessageBoxIcon::Error);
        exitStatus_ = EXIT_FAILURE;
    }
    // Dropped after the box, whose text takes the reason from this object. A second commit then
    // finds nothing to write.
    settingsWrite_.reset();
    return saved;
}

int SaverApp::startSaver() {
    isWin9x = isWindows9x();
    if (mode == SaverMode::Saver && isWin9x) {
        verifyPassword = installPasswordHook();
    }
    platform::WindowSystem& ws = windowSystem();
    if (mode != SaverMode::Preview) {
        render::textureManager().setCacheDirectory(render::defaultTextureCacheDirectory());
        const int created = render::createDevice(
            enumeration, deviceHost_,
            // A host's window has its own size: stored screen modes do not apply there.
            render::DeviceChoice{debugWindowed || hosted(), settings.useDesktopSettings && !hosted(),
                                 settings.gamma, hosted()},
            presentParameters, device, render::textureManager(), render::bufferPool());
        if (created == render::kNoDesktopMode) {
            reportFatal("Cant get Desktop DisplayMode.");
            return 0;
        }
        if (created == render::kNoDeviceCreated) {
            reportFatal(render::kNoCompatibleDeviceText);
            return 0;
        }
        developerRun_.afterLoading(*device);
        render::loadDigitTextures(overlay.digits, render::textureManager(), deviceHost_);
        if (developer.seeded) {
            math::srand(developer.seed);
        }
        loadScene(*device);
        loadSceneTextures(*device);
        initAfterLoad();
        if (modelView_.active()) {
            std::string error;
            if (!modelView_.load(error)) {
                std::fprintf(stderr, "gravemoor: --show-model: %s\n", error.c_str());
                exitStatus_ = EXIT_FAILURE;
                return 0;
            }
        }
        // The pictures were prepared on workers meanwhile; the last of them become textures here.
        render::textureManager().finishPending();
        render::textureManager().trimCache();
        // What loading freed goes back to the system rather than staying with the heap.
        malloc_trim(0);
        log.write("All Data Was Loaded.");
        lastFrameTime = frameClock();
        modelViewStart_ = lastFrameTime;
    }
    ws.setTimer(mainWindow, kFrameRateTimer, 1000);
    watchPower();
    // A termination signal that came during the start must not be forgotten, nor may a preview
    // whose window went away in the meantime wait for events that never come.
    quitRequested = platform::terminationRequested() || !ws.isWindow(mainWindow);
    lastFrameTime = frameClock();

    bool quitTaken = false;
    while (!quitTaken && !quitRequested) {
        quitTaken = dispatchPendingEvents();
        if (!quitTaken && !quitRequested && mode != SaverMode::Preview) {
            const std::uint32_t frameStart = platform::timeGetTime();
            developerRun_.beforeFrame();
            const bool drew = renderFrame() == 0;
            if (drew && developerRun_.active() && developerRun_.afterFrame(*device)) {
                quitRequested = true;
            }
            if (drew) {
                developerRun_.frameShown();
            }
            if (!developerRun_.active() && waitForNextFrame(frameStart)) {
                continue;
            }
        }
        // Recording and benchmarking take the frames as fast as they come.
        if (!developerRun_.active()) {
            platform::sleepMilliseconds(2);
        }
    }
    power_.reset();
    developerRun_.finish();
    if (developerRun_.failed()) {
        exitStatus_ = EXIT_FAILURE;
    }
    return 0;
}

bool SaverApp::dispatchPendingEvents() {
    platform::WindowSystem& ws = windowSystem();
    // The pointer's moves since the last pass are one move, as the desktop merges pending moves;
    // taken one event a pass, a moving mouse would build a backlog that holds back frames and keys.
    bool moved = false;
    bool cursorAsked = false;
    // The bound keeps a steady stream of events from holding back the next frame. Dropped events
    // count towards it too. The result is true for a Quit event alone: an empty queue and a full
    // pass both give false.
    for (int taken = 0; taken < kMaxEventsPerPass && !quitRequested; ++taken) {
        Event event;
        if (!ws.peekEvent(event)) {
            return false;
        }
        if (event.kind == EventKind::Quit) {
            return true;
        }
        bool& seen = event.kind == EventKind::MouseMove ? moved : cursorAsked;
        if (event.kind == EventKind::MouseMove || event.kind == EventKind::SetCursor) {
            // The first move of a pass is dispatched and the rest are dropped, so five moves
            // waiting together lower mouseMoveAllowance by one, not by five.
            if (seen) {
                continue;
            }
            seen = true;
        }
        ws.dispatch(event);
    }
    return false;
}

std::int32_t SaverApp::renderFrame() {
    // The timing works on copies of the members, which are written back after the call. Whatever a
    // callback stores in those members during the frame is overwritten then.
    render::FrameTiming timing{lastFrameTime, frameParity, frameCount, framesPerSecond,
                               developerRun_.fixedStep() ? 0u : render::kLongestMeasuredFrameMs};
    // A back buffer that took its size from the window follows the window at a reset.
    const bool followWindow = presentParameters.windowed || settings.useDesktopSettings;
    const std::int32_t result = render::renderFrame(
        device.get(), deviceHost_, presentParameters, timing, [this] { return frameClock(); }, followWindow,
        render::bufferPool());
    lastFrameTime = timing.lastFrameTime;
    frameParity = timing.frameParity;
    frameCount = timing.frameCount;
    framesPerSecond = timing.framesPerSecond;
    return result;
}

std::uint32_t SaverApp::frameClock() const {
    // Times that are compared with lastFrameTime or modelViewStart_ have to come from here, since
    // a developer run has a clock of its own. The waiting between hosted frames uses the system's
    // clock instead, because it measures real time.
    return developerRun_.active() ? developerRun_.now() : platform::timeGetTime();
}

std::int32_t SaverApp::initDeviceObjects(gfx::Device& d) {
    render::applyBaseDeviceState(d);
    return 0;
}

void SaverApp::showLoadingScreen(gfx::Device& d) {
    render::showLoadingScreen(d, render::bufferPool(), overlay.overlayQuad, frameParity, deviceHost_, [this] {
        developerRun_.loadingShown();
        // The loading screen is up: what loading needs may start on workers now, and not before,
        // since on few processors they would hold back the window, the device and that first
        // picture.
        if (!loadingBegun_) {
            loadingBegun_ = true;
            beforeLoading();
        }
    });
}

void SaverApp::frameMove(gfx::Device& d, float) {
    render::baseFrameMove(d);
}

void SaverApp::render(gfx::Device& d) {
    d.beginScene();
    render::clearFrame(d);
    drawOverlays(d);
    d.endScene();
    d.present();
}

void SaverApp::renderStep(gfx::Device& d) {
    if (!modelView_.active()) {
        render(d);
        return;
    }
    // A recording steps the motion exactly, whatever the frames cost; a window plays it live.
    modelView_.drawFrame(
        d, developerRun_.recording() ? developerRun_.recordedTimeMs() : frameClock() - modelViewStart_);
}

void SaverApp::drawOverlays(gfx::Device& d) {
    render::OverlayOptions options;
    options.showTime = settings.showTime;
    options.showFps = settings.showFps;
    options.clock24h = settings.clock24h;
    options.framesPerSecond = static_cast<std::int32_t>(framesPerSecond);
    // A recording shows the time of its own clock, as its frames are not made at the pace at which
    // they will be seen.
    options.timeText =
        developerRun_.recording() ? developerRun_.recordedClockText() : render::localTimeText();
    render::drawOverlays(d, render::bufferPool(), render::textureManager(), overlay, options);
}

bool SaverApp::soundMayStart() {
    // Of several hosted processes, the one holding the audio lock may play. Asking whether it is
    // already held comes first, so a repeated call does not try to take it again. Without a host
    // no lock is needed.
    return !hosted() || locks_.holds(platform::LockKind::Audio) || locks_.acquire(platform::LockKind::Audio);
}

void SaverApp::applyHostOptions() {
    if (host.showFps) {
        settings.showFps = *host.showFps;
    }
    // A volume of 0 silences music and effects alike, just as noSound does, and noSound wins over
    // a volume given with it. Any other volume changes the music's alone and leaves both switches
    // as stored.
    if (host.noSound || (host.volume && *host.volume == 0)) {
        settings.music = false;
        settings.sfx = false;
    } else if (host.volume) {
        settings.musicVolume = static_cast<std::int32_t>(*host.volume);
    }
}

void SaverApp::watchPower() {
    if (developerRun_.active() || developer.mains || mode == SaverMode::Preview) {
        return;
    }
    platform::PowerWatchOptions options;
    options.askUPower = !developer.noUPower;
    if (!developer.powerSupplyFolder.empty()) {
        options.supplyFolder = developer.powerSupplyFolder;
    }
    power_ = std::make_unique<platform::PowerWatch>(std::move(options));
}

bool SaverApp::waitForNextFrame(std::uint32_t frameStart) {
    // The delay is the least time from one frame to the next; the swap interval keeps frames from
    // coming faster than the display shows them in any case.
    const bool onBattery = power_ != nullptr && power_->onBattery();
    const std::optional<std::uint32_t> delayUs = frameDelayUs(hosted(), host.delayUs, onBattery);
    if (!delayUs) {
        return false;
    }
    const std::uint32_t delayMs = *delayUs / 1000;
    const std::uint32_t spent = platform::timeGetTime() - frameStart;
    platform::sleepMilliseconds(spent < delayMs ? delayMs - spent : 1);
    return true;
}

gfx::Result SaverApp::makeDriver(std::unique_ptr<gfx::Driver>& out) {
    gfx::gl::GlDriverOptions options;
    options.offscreen = developer.offscreen();
    options.width = developer.width;
    options.height = developer.height;
    options.compressedOnSoftware = developer.forceDxt;
    if (hostedWindows_ != nullptr) {
        drawIntoHostSurface(hostedWindows_->hostWindow(), options);
    }
    // The window system starts the display first, with its own settings; no display, no driver.
    // Why it failed goes into the enumeration's error box.
    if (!options.offscreen && windowSystem().displays(kMaxDisplays).empty()) {
        enumeration.driverFailure = "no display";
        return gfx::kFail;
    }
    return gfx::gl::createGlDriver(options, out, enumeration.driverFailure);
}

void SaverApp::releaseDevice() {
    // The shared pool and texture manager let go of the device before it is destroyed, and the
    // enumeration it was created from is released after it.
    render::bufferPool().detach();
    render::textureManager().detach();
    device.reset();
    enumeration.release();
}

gfx::WindowHandle SaverApp::DeviceLayerHost::deviceWindow() {
    return app_.windowSystem().sdlWindow(app_.mainWindow);
}

bool SaverApp::DeviceLayerHost::clientSize(std::uint32_t& width, std::uint32_t& height) {
    int w = 0;
    int h = 0;
    if (!app_.windowSystem().pixelSize(app_.mainWindow, w, h) || w <= 0 || h <= 0) {
        return false;
    }
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    return true;
}

void SaverApp::DeviceLayerHost::placeDebugWindow() {
    // Without an SDL window, as in an offscreen run, there is nothing to place.
    if (SDL_Window* window = deviceWindow()) {
        SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, 800, 600);
        SDL_ShowWindow(window);
    }
}

int SaverApp::requestClose() {
    if (mode != SaverMode::Test && mode != SaverMode::Saver) {
        return 0;
    }
    if (mode == SaverMode::Saver && isWin9x && verifyPassword) {
        if (frameParity == 0 && device) {
            device->present();
        }
        if (verifyPassword(mainWindow) == 0) {
            windowSystem().hideCursor();
            mouseMoveAllowance = 0;  // the very next move asks again
            frameParity = 1;
            lastFrameTime = frameClock();
            return 0;
        }
    }
    // The device is gone when this returns 1, so a caller must not draw afterwards. A 0 means that
    // the saver goes on.
    shutdown();
    return 1;
}

// Also runs without a device, after a failed start or for a preview. The gamma ramp and the
// textures come before releaseDevice() because they need the device, and the log closes after the
// steps that may still write to it.
void SaverApp::shutdown() {
    beforeShutdown();
    if (device) {
        // The ramp read first is not used: the identity goes back whatever it was.
        gfx::GammaRamp before;
        device->getGammaRamp(before);
        device->setGammaRamp(gfx::GammaFlags::Calibrate, gfx::GammaRamp::identity());
    }
    render::textureManager().releaseAll();
    finalCleanup();
    releaseDevice();
    windowSystem().killTimer(mainWindow, kFrameRateTimer);
    verifyPassword = nullptr;
    quitRequested = true;
    log.close();
    shutdownDone_ = true;
}

void SaverApp::paintPreview(platform::WindowId window) {
    if (previewBitmap) {
        windowSystem().drawImage(window, *previewBitmap, 0, 0);
    }
}

EventResult SaverApp::handleEvent(const Event& event) {
    switch (event.kind) {
        case EventKind::Create:
            if (mode == SaverMode::Preview) {
                // Loaded with the window, so that it is there for the first Paint event.
                previewBitmap = loadBitmapResource("BITMAP", media::resource_id::kPreviewBitmap);
            }
            break;
        case EventKind::Paint:
            if (mode == SaverMode::Preview) {
                paintPreview(event.window);
                return 0;
            }
            break;
        case EventKind::Close:
        case EventKind::Destroy:
            // Sets the flag alone; the teardown follows in run() once the loop has ended.
            quitRequested = true;
            return 1;
        case EventKind::SetCursor:
            if (mode == SaverMode::Saver) {
                return 1;  // the cursor stays hidden
            }
            break;
        case EventKind::ActivateApp:
            // A param of 0 means that the application lost the focus. A test window has to survive
            // that, as the user may work beside it.
            if (event.param == 0 && mode != SaverMode::Test) {
                return requestClose();
            }
            break;
        case EventKind::KeyDown:
        case EventKind::LeftButtonDown:
        case EventKind::RightButtonDown:
        case EventKind::MiddleButtonDown:
            if (mode != SaverMode::Test) {
                return requestClose();
            }
            break;
        case EventKind::MouseMove:
            // The desktop sends a few moves on its own when the windows appear.
            if (mode != SaverMode::Preview && settings.exitOnMouseMove) {
                // The allowance is lowered before the test: with 3 left, three moves pass and the
                // fourth closes the saver. This holds for a test window too, although keys and
                // buttons do not close that one here.
                if (--mouseMoveAllowance < 0) {
                    return requestClose();
                }
            }
            break;
        case EventKind::User:
            // Second step of the preview's start, begun by the event that runPreviewStartLoop()
            // posted.
            windowSystem().setTimer(event.window, kPreviewTimer, 500);
            break;
        case EventKind::Timer:
            if (event.param == kPreviewTimer) {
                previewStarting = false;
                // Stopped at its first event, which makes it a single delay and not a repeating
                // one.
                windowSystem().killTimer(event.window, kPreviewTimer);
            } else if (event.param == kFrameRateTimer) {
                // This timer runs every 1000 ms, so the frames counted since its last event are
                // the rate: 60 counted frames show as 60.
                framesPerSecond = frameCount;
                frameCount = 0;
            }
            break;
        case EventKind::Quit:
            break;
    }
    return handleWindowMessage(event);
}

}  // namespace app
