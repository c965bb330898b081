#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/desktop_commands.hpp"
#include "app/host_options.hpp"
#include "app/offscreen_window_system.hpp"
#include "app/scene_saver.hpp"
#include "app/xscreensaver_entry.hpp"
#include "platform/foreign_window.hpp"
#include "platform/hosted_window_system.hpp"
#include "platform/termination_signal.hpp"
#include "platform/wayland/layer_surface.hpp"
#include "ui/gtk_message_boxes.hpp"

namespace {

// The one application object, in static storage for the whole process: its defaults are read
// before main runs.
app::SceneSaver saver;
// The boxes of every mode with a desktop; a hosted run sends its boxes to standard error instead.
ui::GtkMessageBoxes desktopBoxes;

// Opens the host's window for drawing; false, with the reason, when it cannot be.
bool drawIntoHostWindow(std::uint64_t window, std::string& error) {
    std::unique_ptr<platform::ForeignWindow> foreign = platform::ForeignWindow::open(window, error);
    if (!foreign) {
        return false;
    }
    saver.drawInto(std::make_unique<platform::HostedWindowSystem>(std::move(foreign)));
    return true;
}

// Where a host wants the scene: -window-id or -root end with a clear line when the window cannot
// be drawn into. The Windows-style preview (/p ID) draws the same way; a preview whose window is
// unusable ends quietly, as it always has.
bool hostWindowReady(const app::HostOptions& host, const std::vector<std::string>& args) {
    std::string error;
    if (host.target == app::HostTarget::LayerShell) {
        platform::LayerSurfaceOptions options;
        options.output = host.output;
        options.layer = host.overlayLayer ? platform::ShellLayer::Overlay : platform::ShellLayer::Background;
        std::unique_ptr<platform::LayerSurface> surface = platform::LayerSurface::open(options, error);
        if (!surface) {
            std::fprintf(stderr, "gravemoor: cannot draw on a layer surface: %s\n", error.c_str());
            return false;
        }
        saver.drawInto(std::make_unique<platform::HostedWindowSystem>(std::move(surface)));
        return true;
    }
    if (host.hosted()) {
        if (!drawIntoHostWindow(host.windowId, error)) {
            std::fprintf(stderr, "gravemoor: cannot draw into the host's window: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    std::uint64_t window = 0;
    if (!host.present &&
        app::parseCommandLine(app::commandLineText(args), window) == app::SaverMode::Preview && window != 0) {
        drawIntoHostWindow(window, error);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Loading makes and frees many large buffers (unpacked entries, pictures, their mip chains) on
    // several worker threads at once. Sharing one heap, they reuse each other's freed space instead
    // of each thread's heap keeping its own high-water mark for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
    // Buffers of 4 MB and more (whole pictures and their first levels, on both sides of an upload)
    // are mapped for themselves and go back to the system as they are freed: left to the heap, its
    // fragments kept about 40 MB more resident for the whole run, which the trim after loading
    // did not give back. Smaller ones stay on the heap, where they cost no page faults.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    platform::installTerminationHandlers();
    platform::setMessageBoxSink(&desktopBoxes);
    std::vector<std::string> args(argv, argv + argc);
    // A readable name for the dialog's /c, as desktop menus start it.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--config" || args[i] == "-config") {
            args[i] = "/c";
        }
    }
    switch (app::findDesktopCommand(args)) {
        case app::DesktopCommand::Help:
            std::fputs(app::modesHelp().c_str(), stdout);
            std::fputs(app::hostOptionsHelp().c_str(), stdout);
            std::fputs("\n", stdout);
            std::fputs(app::developerSwitchesHelp().c_str(), stdout);
            return 0;
        case app::DesktopCommand::Version:
            std::puts(app::versionText().c_str());
            return 0;
        case app::DesktopCommand::AddToXScreenSaver:
            return app::runXScreenSaverCommand(true);
        case app::DesktopCommand::RemoveFromXScreenSaver:
            return app::runXScreenSaverCommand(false);
        case app::DesktopCommand::None:
            break;
    }
    saver.host = app::takeHostOptions(args, std::getenv("XSCREENSAVER_WINDOW"));
    saver.developer = app::takeDeveloperSwitches(args);
    if (!saver.developer.unknown.empty()) {
        // A mistyped option must not start a full-screen saver or the dialog instead.
        std::fprintf(stderr, "%s\n", app::unknownSwitchText(saver.developer.unknown.front()).c_str());
        return 2;
    }
    app::setAsideLeftovers(saver.host, args);
    for (const std::string& warning : saver.host.warnings) {
        std::fprintf(stderr, "gravemoor: %s\n", warning.c_str());
    }
    if (!saver.host.errors.empty()) {
        for (const std::string& error : saver.host.errors) {
            std::fprintf(stderr, "gravemoor: %s\n", error.c_str());
        }
        return 1;
    }
    if (saver.host.display) {
        setenv("DISPLAY", saver.host.display->c_str(), 1);
    }
    if (saver.host.target == app::HostTarget::Window) {
        // A window of our own, as the windowed test mode draws.
        args.push_back("/t");
    }
    if (saver.developer.showsModel() && !saver.developer.offscreen()) {
        std::uint64_t window = 0;
        if (app::parseCommandLine(app::commandLineText(args), window) != app::SaverMode::Test) {
            saver.developer.errors.push_back("--show-model needs --record, --benchmark or /t");
        }
    }
    if (!saver.developer.errors.empty()) {
        for (const std::string& error : saver.developer.errors) {
            std::fprintf(stderr, "gravemoor: %s\n", error.c_str());
        }
        std::fputs(app::developerSwitchesHelp().c_str(), stderr);
        return 2;
    }
    if (saver.developer.offscreen()) {
        saver.setWindowSystem(std::make_unique<app::OffscreenWindowSystem>(
            static_cast<int>(saver.developer.width), static_cast<int>(saver.developer.height)));
    } else if (!hostWindowReady(saver.host, args)) {
        return 1;
    }
    saver.create(app::commandLineText(args));
    saver.run();
    if (saver.hosted() && platform::terminationSignal() != 0) {
        platform::endBySignal(platform::terminationSignal());
    }
    return saver.exitStatus();
}
