#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.hpp"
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
    saver.create(app::commandLineText(args));
    saver.run();
    return saver.exitStatus();
}
