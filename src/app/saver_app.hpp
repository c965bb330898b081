#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.hpp"
#include "app/developer_run.hpp"
#include "app/dialog_hooks.hpp"
#include "app/host_options.hpp"
#include "app/log_file.hpp"
#include "app/model_view.hpp"
#include "app/password_hook.hpp"
#include "app/saver_mode.hpp"
#include "app/saver_settings.hpp"
#include "media/default_settings.hpp"
#include "platform/display_watchdog.hpp"
#include "platform/event.hpp"
#include "platform/hosted_window_system.hpp"
#include "platform/instance_lock.hpp"
#include "platform/message_box.hpp"
#include "platform/power_supply.hpp"
#include "platform/window_system.hpp"
#include "render/device_enumeration.hpp"
#include "render/device_host.hpp"
#include "render/overlays.hpp"

namespace platform {
class RegistryKey;
}

namespace ui {
class ConfigDialogModel;
}

namespace app {

// One display of the desktop and the saver window on it.
struct DisplayRecord {
    std::string deviceText;
    std::string monitorText;
    std::uint32_t monitor = 0;  // 0: not part of the desktop
    platform::Rect desktop;
    platform::WindowId window = platform::kNoWindow;
};

inline constexpr std::size_t kMaxDisplays = 9;
inline constexpr const char* kWindowTitle = "Gravemoor 3D Screensaver";
inline constexpr std::uint32_t kPreviewTimer = 1;
inline constexpr std::uint32_t kFrameRateTimer = 7;
// At most this many events are handled between two frames, so that no flood of input stops the
// picture.
inline constexpr int kMaxEventsPerPass = 256;

// The application: command line, windows, the loop and the rules that end it. Everything a
// particular saver adds comes in through the virtual operations, which the layers below call
// back up through.
class SaverApp {
  public:
    // Reads the shipped defaults (resource "CustomData" 487) into the defaults block and the
    // settings.
    SaverApp();
    virtual ~SaverApp();
    SaverApp(const SaverApp&) = delete;
    SaverApp& operator=(const SaverApp&) = delete;

    // --- The virtual operations, in their fixed order. ---
    virtual void setDefaults() {}
    virtual void readExtraSettings() {}
    virtual void writeExtraSettings() {}
    virtual void restoreExtraDefaults() {}
    virtual void initDialogExtra(DialogControls&) {}
    virtual int dialogCommandExtra(DialogControls&, const DialogMessage&) { return 0; }
    // What the message handler does not consume; the window system's default handling.
    virtual platform::EventResult handleWindowMessage(const platform::Event& event);
    virtual void initAfterLoad() {}
    virtual void beforeShutdown() {}
    virtual void beforeWindows() {}
    // The device operations. The base versions set a generic state, show the loading screen,
    // look at the origin and draw the overlays over the clear colour.
    virtual std::int32_t initDeviceObjects(gfx::Device& device);
    virtual void showLoadingScreen(gfx::Device& device);
    // Runs once the loading screen is first on screen, before anything is loaded: a saver may start
    // unpacking its media there on worker threads.
    virtual void beforeLoading() {}
    virtual int loadScene(gfx::Device&) { return 0; }
    virtual int loadSceneTextures(gfx::Device&) { return 0; }
    virtual void frameMove(gfx::Device& device, float elapsedMs);
    virtual void render(gfx::Device& device);
    virtual int finalCleanup() { return 0; }
    // Silences the sound at once, from any thread, without the teardown: the display is gone.
    virtual void stopSoundAtOnce() {}

    // --- The sequence. ---
    // Everything up to the windows of the mode; `commandLine` as `commandLineText` gives it.
    void create(std::string_view commandLine);
    // The dialog, the password change, or the saver run.
    void run();
    // Device, loading and the loop for Preview, Saver and Test.
    int startSaver();
    // 1 when the saver was shut down, 0 when it goes on (in Config and Preview it never ends so).
    int requestClose();
    // The ordered teardown.
    void shutdown();
    // The message handler of the saver's windows.
    platform::EventResult handleEvent(const platform::Event& event);

    SaverMode parseCommandLine(std::string_view text);
    void enumerateDisplays();
    bool createWindows();
    // One pass of the frame cycle; a failure code while there is no device.
    std::int32_t renderFrame();

    // 0 for a normal run, 1 after a fatal start-up failure that showed an "Error!" box.
    int exitStatus() const { return exitStatus_; }

    // The window system to use; the desktop's (SDL) when none is given before `create`.
    void setWindowSystem(std::unique_ptr<platform::WindowSystem> windowSystem);
    platform::WindowSystem& windowSystem();

    // Before `create`: the saver draws the animated scene into a host's window (XScreenSaver's,
    // a locker's, a preview pane's). One process per monitor, so no instance lock is taken; no
    // input ends it (the host does); its message boxes go to standard error, where someone may
    // read them, since nobody can press a box under a screen locker.
    void drawInto(std::unique_ptr<platform::HostedWindowSystem> windowSystem);
    bool hosted() const { return hostedWindows_ != nullptr; }
    // The host's options for this run; set before `run`.
    HostOptions host;

    // Shows the configuration dialog until it ends: 1 after OK, 2 after Cancel, ui::kNoDisplay
    // when no display could be reached. The GTK dialog unless another is given before `run`.
    using DialogRunner = std::function<int(ui::ConfigDialogModel&)>;
    void setDialogRunner(DialogRunner runner);

    // --- State other parts share. ---
    bool quitRequested = false;
    bool debugWindowed = false;  // developer switch: forces Saver, device windowed 800 x 600
    bool mayRun = false;
    std::uint64_t argWindow = 0;
    SaverMode mode = SaverMode::Config;
    platform::WindowId mainWindow = platform::kNoWindow;
    std::array<DisplayRecord, kMaxDisplays> displays{};
    std::size_t displayCount = 0;
    bool previewStarting = false;
    bool isWin9x = false;
    PasswordVerifier verifyPassword;
    SaverSettings settings;
    media::SettingsRecord defaults;         // the shipped defaults, for "Restore Defaults"
    std::uint8_t fireRenderingDefault = 0;  // the default the derived saver's fire flag starts from
    std::uint32_t frameParity = 1;
    std::uint32_t framesPerSecond = 0;
    std::uint32_t frameCount = 0;
    // The millisecond clock at the last frame step, kept as the clock's own 32-bit reading: the
    // elapsed time is then exact at any uptime and right across the clock's wrap.
    std::uint32_t lastFrameTime = 0;
    std::optional<platform::Image> previewBitmap;
    std::int32_t mouseMoveAllowance = 30;
    bool logEnabled = false;  // developer switch, copied into the log before it opens
    LogFile log;
    // The adapters with their modes and antialiasing types; the configuration dialog shows them.
    render::DeviceEnumeration enumeration;
    // The device and its swap chain.
    std::unique_ptr<gfx::Device> device;
    gfx::PresentParameters presentParameters;
    // The digits, the shared overlay quad, the overlay layout and the digit colour.
    render::OverlayState overlay;
    // Makes the driver the enumeration asks its questions of: OpenGL on the desktop (offscreen
    // for recording and benchmarking); tests give a recording one.
    render::DeviceEnumeration::DriverFactory driverFactory;

    // Switches from the command line that developers use; applied in `create` after
    // `setDefaults`, which clears the log switch.
    DeveloperSwitches developer;
    // The settings file (the registry key lives there).
    std::string registryPath;

    // The dialog's OK: `settings` and what `writeExtraSettings` adds go to the file in one write,
    // so that the file never holds a mixture of old and new.
    void beginSettingsWrite();
    // Writes the file. When it cannot be saved, a box says so and the process ends with status 1.
    bool commitSettingsWrite();

  protected:
    // The open key of a write in progress, for `writeExtraSettings`; null outside one.
    platform::RegistryKey* settingsBeingWritten() { return settingsWrite_.get(); }

    // Whether this process may play sound: always, but in a host's window, where one process runs
    // per monitor and only the one holding the audio lock plays.
    bool soundMayStart();
    // Shows an "Error!" box about a fatal start-up failure; the process then ends with status 1.
    void reportFatal(std::string_view text);
    // The clock and frame-rate overlays with the current settings and time of day.
    void drawOverlays(gfx::Device& device);
    // The millisecond clock of the frame cycle (a recording's own fixed-step one while recording).
    std::uint32_t frameClock() const;
    const DeveloperRun& developerRun() const { return developerRun_; }

  private:
    // The host's -fps, -no-sound and -volume over the stored settings, for this run only.
    void applyHostOptions();
    // Sleeps out the rest of the host's frame delay after a frame that started at `frameStart`.
    // Sleeps out the rest of the frame's delay (a host's, or the battery's) after a frame that
    // started at `frameStart`; true when it had one to sleep out.
    bool waitForNextFrame(std::uint32_t frameStart);
    // Starts asking whether the machine runs on its battery, unless the run takes its frames as
    // fast as they come.
    void watchPower();
    // What the device layer asks of the application: its log, its main window and the virtual
    // operations above.
    class DeviceLayerHost final : public render::DeviceHost {
      public:
        explicit DeviceLayerHost(SaverApp& app) : app_(app) {}
        void write(std::string_view line) override { app_.log.write(line); }
        bool hasWindow() override { return app_.mainWindow != platform::kNoWindow; }
        gfx::WindowHandle deviceWindow() override;
        bool clientSize(std::uint32_t& width, std::uint32_t& height) override;
        void placeDebugWindow() override;
        void hideCursor() override { app_.windowSystem().hideCursor(); }
        std::int32_t initDeviceObjects(gfx::Device& d) override { return app_.initDeviceObjects(d); }
        void showLoadingScreen(gfx::Device& d) override { app_.showLoadingScreen(d); }
        void frameMove(gfx::Device& d, float elapsedMs) override { app_.frameMove(d, elapsedMs); }
        void render(gfx::Device& d) override { app_.renderStep(d); }

      private:
        SaverApp& app_;
    };

    gfx::Result makeDriver(std::unique_ptr<gfx::Driver>& out);
    // The frame's picture: the scene's, or the developer's model view in its place.
    void renderStep(gfx::Device& device);
    void releaseDevice();
    void runPreviewStartLoop();
    // Handles the events that are waiting, moves merged into one; true when the loop's end (Quit)
    // was taken.
    bool dispatchPendingEvents();
    void runConfig();
    void sayConfigNeedsADisplay();
    // A hosted run ends within a second of its display's end, whatever the main thread is doing.
    void watchHostDisplay();
    void paintPreview(platform::WindowId window);

    DeviceLayerHost deviceHost_{*this};
    DeveloperRun developerRun_;
    ModelView modelView_;
    std::uint32_t modelViewStart_ = 0;
    std::unique_ptr<platform::WindowSystem> windowSystem_;
    DialogRunner dialogRunner_;
    platform::InstanceLocks locks_;
    std::unique_ptr<platform::RegistryKey> settingsWrite_;
    platform::HostedWindowSystem* hostedWindows_ = nullptr;
    platform::StandardErrorMessageBoxes hostedBoxes_;
    // Stopped at the end of `run`, before the host's connection closes.
    platform::DisplayWatchdog displayWatchdog_;
    std::unique_ptr<platform::PowerWatch> power_;
    bool shutdownDone_ = false;
    // The loading screen has been shown once and loading begun: a later device shows it anew only.
    bool loadingBegun_ = false;
    int exitStatus_ = 0;
};

}  // namespace app
