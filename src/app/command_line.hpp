#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/saver_mode.hpp"

namespace app {

// Reads the mode from a whole command line, module path first: the first `/` or `-` after the
// path names the mode by the letter after it (a, c, p, t; anything else is the saver). For a, c
// and p the first decimal number after the letter is the window handle, else 0.
SaverMode parseCommandLine(std::string_view text, std::uint64_t& argWindow);

// The command line as one text again, module path quoted, for `parseCommandLine`.
std::string commandLineText(const std::vector<std::string>& args);

// Switches for developers, of the form --name. They never reach `parseCommandLine`, which would
// read their dash as a mode switch.
struct DeveloperSwitches {
    bool log = false;  // --log: write the diagnostic log
    // --record DIR: render the saver's frames offscreen with a fixed time step into DIR as PNGs.
    bool record = false;
    std::string recordDirectory;
    // --benchmark: render frames offscreen as fast as possible and print their times.
    bool benchmark = false;
    std::uint32_t frames = 0;   // --frames N; 0: the run's default
    std::uint32_t width = 800;  // --size WxH
    std::uint32_t height = 600;
    std::uint32_t stepMs = 40;  // --step-ms MS
    bool stepGiven = false;     // a benchmark steps its clock by stepMs only when asked to
    bool seeded = false;        // --seed S
    std::uint32_t seed = 0;
    // --track N: the camera plays track N over and over, with a cut at every wrap, in place of
    // the shot playlist; -1 plays the playlist.
    int track = -1;
    // --show-model PATH [--motion PATH] [--yaw DEG]: draw this mesh of the scene archive, playing
    // the motion, in place of the scene, so that a creature can be checked frame by frame.
    std::string showModel;
    std::string motion;
    float yawDegrees = 0.0f;
    // --eye X,Y,Z --look-at X,Y,Z with --show-model: look from a point of the world at another,
    // the model placed where the scene's map places it (the environment, the moon).
    bool worldView = false;
    bool eyeGiven = false;
    bool lookAtGiven = false;
    std::array<float, 3> eye{};
    std::array<float, 3> lookAt{};
    // --dxt: compress textures to DXT even where the renderer declines it (a software rasteriser),
    // so that the compressed path and its cache run on such a machine too.
    bool forceDxt = false;
    // Where the battery rule asks: --power-supply DIR reads DIR in place of /sys/class/power_supply,
    // --no-upower leaves UPower out, --mains never counts as on battery (benchmarks).
    std::string powerSupplyFolder;
    bool noUPower = false;
    bool mains = false;
    // --stamp: print "loading-frame" once the loading screen is on screen and "first-frame" once
    // the first scene frame is, in any mode (what the start-up benchmarks wait for).
    bool stamp = false;
    std::vector<std::string> unknown;
    std::vector<std::string> errors;  // switches whose value is missing or malformed

    // Recording and benchmarking draw offscreen: no display is needed.
    bool offscreen() const { return record || benchmark; }
    bool showsModel() const { return !showModel.empty(); }
};

// One developer switch: how it is written, what it takes, what --help says of it. The table of
// them in developer_switches.cpp both parses the switches and prints the help, so a new switch is
// one row there (and its field above).
struct DeveloperSwitch {
    std::string_view name;   // "--frames"
    std::string_view value;  // what the help calls its value ("N"); empty for a switch without one
    std::string_view help;   // the help text, '\n' between its lines
    // Takes the value into the switches: an error text for a value it cannot use, else empty.
    std::string (*take)(DeveloperSwitches& switches, std::string_view value);
    // Set for a switch that means nothing alone: false when what it needs is not given.
    bool (*needed)(const DeveloperSwitches& switches) = nullptr;
    std::string_view needs = {};  // the text after the name in the error, such as "needs --show-model"
};

std::span<const DeveloperSwitch> developerSwitches();

// What --help prints: every row of the table, in its order.
std::string developerSwitchesHelp();

// One switch's lines of a help text: the name and its value, then the help at a fixed column.
std::string switchHelpLines(std::string_view name, std::string_view value, std::string_view help);

// Takes every argument that starts with "--" out of `args` (the module path excepted), and the
// value that follows a switch that takes one ("--frames 10" or "--frames=10").
DeveloperSwitches takeDeveloperSwitches(std::vector<std::string>& args);

}  // namespace app
