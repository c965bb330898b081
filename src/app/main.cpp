#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/offscreen_window_system.hpp"
#include "app/scene_saver.hpp"
#include "platform/termination_signal.hpp"

namespace {

// The one application object, in static storage for the whole process: its defaults are read
// before main runs.
app::SceneSaver saver;

}  // namespace

int main(int argc, char** argv) {
    platform::installTerminationHandlers();
    std::vector<std::string> args(argv, argv + argc);
    saver.developer = app::takeDeveloperSwitches(args);
    for (const std::string& unknown : saver.developer.unknown) {
        std::fprintf(stderr, "gravemoor: unknown developer switch %s ignored\n", unknown.c_str());
    }
    if (saver.developer.help) {
        std::fputs(app::developerSwitchesHelp().c_str(), stdout);
        return 0;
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
    }
    saver.create(app::commandLineText(args));
    saver.run();
    return saver.exitStatus();
}
