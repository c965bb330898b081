/*
 * Holds the table of developer switches and the parser that works from it. takeDeveloperSwitches
 * walks the arguments once, finds each name in kSwitches and calls the row's take function, which
 * stores the value and returns an error text, empty when all is well. What one switch needs of
 * another is checked after the walk, so their order on the command line does not matter. The help
 * is made from the same table, so a new row is parsed and listed at once.
 */
#include <array>
#include <charconv>
#include <cmath>

#include "app/command_line.hpp"

namespace app {
namespace {

// Accepts one to nine decimal digits and nothing else, not even a sign. The limit keeps the sum
// from overflowing: 999999999 fits in 32 bits. On failure `out` keeps its value, so defaults
// survive a bad switch.
bool parseNumber(std::string_view text, std::uint32_t& out) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    std::uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    out = v;
    return true;
}

// Splits at the first "x", so "800x600" gives 800 and 600, while a second "x" lands in the height
// and fails there. Each side must lie in 16 to 8192, and both outputs are written together or not
// at all.
bool parseSize(std::string_view text, std::uint32_t& w, std::uint32_t& h) {
    const std::size_t x = text.find('x');
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    // The npos test must come first: npos + 1 wraps to 0, and a plain "800" would be read as both
    // width and height.
    if (x == std::string_view::npos || !parseNumber(text.substr(0, x), a) ||
        !parseNumber(text.substr(x + 1), b) || a < 16 || b < 16 || a > 8192 || b > 8192) {
        return false;
    }
    w = a;
    h = b;
    return true;
}

// Degrees such as 90, -45 or 22.5; nothing else may follow the number.
bool parseDegrees(std::string_view text, float& out) {
    float v = 0.0f;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the decimal sign is always a point. In fixed format "1e2"
    // stops at the "e" and is refused by the end test. It also reads "inf" and "nan", which
    // isfinite turns away.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// Three numbers such as -369.6,19.41,-95.04.
bool parsePoint(std::string_view text, std::array<float, 3>& out) {
    std::array<float, 3> p{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The third part takes all that is left. Given "1,2,3,4" it is "3,4", where the number
        // stops at the comma and the text is refused.
        const std::size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return false;
        }
        const std::string_view part = text.substr(0, comma);
        const char* end = part.data() + part.size();
        const auto [ptr, ec] = std::from_chars(part.data(), end, p[i], std::chars_format::general);
        if (part.empty() || ec != std::errc() || ptr != end || !std::isfinite(p[i])) {
            return false;
        }
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    // Copied only once all three numbers are good, so a bad point leaves the earlier one whole.
    out = p;
    return true;
}

std::string refused(std::string_view name, std::string_view value, std::string_view what) {
    return std::string(name) + " " + std::string(value) + ": " + std::string(what);
}

bool modelShown(const DeveloperSwitches& s) {
    return s.showsModel();
}

// A point of view needs both ends and a model to place in the world.
bool worldViewComplete(const DeveloperSwitches& s) {
    return s.showsModel() && s.eyeGiven && s.lookAtGiven;
}

// Marks the switch as given before its value is parsed. A malformed --eye beside a good --look-at
// is then reported for its value alone, without a second complaint that --eye is missing.
std::string takePoint(DeveloperSwitches& s, std::string_view name, std::string_view v, bool eye) {
    (eye ? s.eyeGiven : s.lookAtGiven) = true;
    s.worldView = s.eyeGiven && s.lookAtGiven;
    return parsePoint(v, eye ? s.eye : s.lookAt) ? std::string()
                                                 : refused(name, v, "not a point such as 100,-620,-900");
}

using S = DeveloperSwitches;
using V = std::string_view;

// Said without a model, --motion and --yaw would do nothing, which looks like a model shown wrongly.
constexpr DeveloperSwitch kSwitches[] = {
    {"--log", "", "write Saver_Log.txt / Config_Log.txt in the current folder",
     [](S& s, V) {
         s.log = true;
         return std::string();
     }},
    {"--record", "DIR",
     "render the saver offscreen and write DIR/frame_0000.png, ...; DIR/loading.png\nis the loading screen",
     [](S& s, V v) {
         s.record = true;
         s.recordDirectory = v;
         return std::string();
     }},
    {"--benchmark", "", "render offscreen as fast as possible and print the frame times",
     [](S& s, V) {
         s.benchmark = true;
         return std::string();
     }},
    {"--frames", "N", "frames to record (default 25) or measure (default 300)",
     [](S& s, V v) {
         // Zero is refused because DeveloperRun::configure reads a count of 0 as "not given".
         return parseNumber(v, s.frames) && s.frames != 0 ? std::string()
                                                          : refused("--frames", v, "not a frame count");
     }},
    {"--size", "WxH", "offscreen picture size (default 800x600)",
     [](S& s, V v) {
         return parseSize(v, s.width, s.height) ? std::string()
                                                : refused("--size", v, "not a size such as 800x600");
     }},
    {"--step-ms", "MS",
     "time step between recorded frames (default 40); with --benchmark, the\n"
     "scene time each frame advances by, whatever the frame costs",
     [](S& s, V v) {
         // Giving the default is not the same as leaving the switch out: with --benchmark this
         // flag puts DeveloperRun on its fixed-step clock.
         s.stepGiven = true;
         return parseNumber(v, s.stepMs) ? std::string()
                                         : refused("--step-ms", v, "not a number of milliseconds");
     }},
    {"--seed", "S", "seed of the random sequence",
     [](S& s, V v) {
         // The flag is kept apart from the number, so that a seed of 0 differs from no seed.
         s.seeded = parseNumber(v, s.seed);
         return s.seeded ? std::string() : refused("--seed", v, "not a number");
     }},
    {"--track", "N",
     "the camera plays track N of the scene over and over, cutting to it again\nat each end, in place of the "
     "shuffled shots",
     [](S& s, V v) {
         std::uint32_t track = 0;
         if (!parseNumber(v, track)) {
             return refused("--track", v, "not a track number");
         }
         // The cast cannot overflow, as parseNumber yields at most 999999999. Whether the scene
         // has such a track is not checked here.
         s.track = static_cast<int>(track);
         return std::string();
     }},
    {"--show-model", "PATH",
     "with --record, --benchmark or /t: draw the mesh PATH of the scene archive\n(Meshes/Crow.emd) on a "
     "plain "
     "backdrop in place of the scene",
     [](S& s, V v) {
         s.showModel = v;
         // An empty value gets this far through "--show-model=", since the parser only insists
         // that some value is there.
         return v.empty() ? std::string("--show-model needs a path in the scene archive") : std::string();
     }},
    {"--motion", "PATH", "with --show-model: play this motion of the archive (Meshes/Crow1.esa)",
     [](S& s, V v) {
         s.motion = v;
         return std::string();
     },
     modelShown, "needs --show-model"},
    {"--yaw", "DEG", "with --show-model: look from DEG degrees round the model (0: the front)",
     [](S& s, V v) {
         return parseDegrees(v, s.yawDegrees) ? std::string()
                                              : refused("--yaw", v, "not a number of degrees");
     },
     modelShown, "needs --show-model"},
    {"--eye", "X,Y,Z",
     "with --show-model and --look-at: look from this point of the world, the\nmodel placed as the scene's "
     "map "
     "places it (Meshes/env.EMD)",
     [](S& s, V v) { return takePoint(s, "--eye", v, true); }, worldViewComplete,
     "needs --show-model and --look-at"},
    {"--look-at", "X,Y,Z", "with --eye: the point of the world in the middle of the view",
     [](S& s, V v) { return takePoint(s, "--look-at", v, false); }, worldViewComplete,
     "needs --show-model and --eye"},
    {"--dxt", "", "compress textures to DXT even on a software rasteriser, which declines it",
     [](S& s, V) {
         s.forceDxt = true;
         return std::string();
     }},
    {"--power-supply", "DIR",
     "read the power supplies from DIR, laid out as /sys/class/power_supply, and\nnot from UPower",
     [](S& s, V v) {
         s.powerSupplyFolder = v;
         s.noUPower = true;
         return v.empty() ? std::string("--power-supply needs a folder") : std::string();
     }},
    {"--no-upower", "", "do not ask UPower whether the machine runs on its battery",
     [](S& s, V) {
         s.noUPower = true;
         return std::string();
     }},
    {"--mains", "", "run as on mains power whatever the battery says (for benchmarks)",
     [](S& s, V) {
         s.mains = true;
         return std::string();
     }},
    {"--stamp", "",
     "print \"loading-frame\" when the loading screen is shown and \"first-frame\" when\nthe first scene "
     "frame is (for start-up benchmarks; --benchmark prints the second)",
     [](S& s, V) {
         s.stamp = true;
         return std::string();
     }},
};

constexpr std::size_t kHelpColumn = 23;

}  // namespace

std::span<const DeveloperSwitch> developerSwitches() {
    return kSwitches;
}

// Lays out one switch: its name and value on the left, its help from kHelpColumn on. The longest
// head that shares a line with its help has 22 characters, which leaves one space between them.
// "--add-to-xscreensaver" has 23 with its indent and gets a line of its own.
std::string switchHelpLines(std::string_view name, std::string_view value, std::string_view help) {
    std::string head = "  " + std::string(name);
    if (!value.empty()) {
        head += " " + std::string(value);
    }
    std::string text;
    if (head.size() + 1 > kHelpColumn) {
        // A long name has the help below it, at the column of the others.
        text = head + "\n";
        // The head is already in the text, so blanks take its place and the loop can treat both
        // cases alike.
        head = std::string(kHelpColumn, ' ');
    }
    head.resize(kHelpColumn, ' ');
    // `first` forces one round even for an empty help, so that the head is still printed.
    for (bool first = true; first || !help.empty(); first = false) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        text += first ? head : std::string(kHelpColumn, ' ');
        text += help.substr(0, end);
        text += '\n';
        // The last line has no newline after it, and end + 1 would then pass the end, which
        // remove_prefix does not allow.
        help.remove_prefix(std::min(end + 1, help.size()));
    }
    return text;
}

std::string developerSwitchesHelp() {
    std::string text = "Developer switches, given before or after the mode switch:\n";
    for (const DeveloperSwitch& row : kSwitches) {
        text += switchHelpLines(row.name, row.value, row.help);
    }
    return text;
}

// Takes the switches out of `args` and leaves the module path and whatever does not begin with two
// dashes, in the old order. Errors are collected rather than ending the walk, so one call reports
// every bad value.
DeveloperSwitches takeDeveloperSwitches(std::vector<std::string>& args) {
    DeveloperSwitches switches;
    std::vector<std::string> kept;
    std::vector<const DeveloperSwitch*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i == 0 || a.rfind("--", 0) != 0) {
            kept.push_back(a);
            continue;
        }
        const std::size_t eq = a.find('=');
        // Only the first "=" splits, so "--record=a=b" names the folder "a=b". Without one, eq is
        // npos and substr returns the whole argument.
        const std::string name = a.substr(0, eq);
        const DeveloperSwitch* row = nullptr;
        for (const DeveloperSwitch& r : kSwitches) {
            row = r.name == name ? &r : row;
        }
        if (row == nullptr) {
            // Kept whole, with any "=value". A separate word after it stays an argument in its own
            // right, as nothing tells whether the unknown switch takes a value.
            switches.unknown.push_back(a);
            continue;
        }
        std::string value = eq == std::string::npos ? std::string() : a.substr(eq + 1);
        if (!row->value.empty() && eq == std::string::npos) {
            if (i + 1 >= args.size()) {
                switches.errors.push_back(name + " needs a value");
                continue;
            }
            // The next argument is the value whatever it looks like, which is what lets "--yaw
            // -45" work.
            value = args[++i];
        }
        given.push_back(row);
        if (std::string error = row->take(switches, value); !error.empty()) {
            switches.errors.push_back(std::move(error));
        }
    }
    for (const DeveloperSwitch* row : given) {
        // A null condition means the switch stands alone. With "--motion M --yaw 90" and no model,
        // only --motion is reported, being the first given.
        if (row->needed != nullptr && !row->needed(switches)) {
            switches.errors.push_back(std::string(row->name) + " " + std::string(row->needs));
            break;  // one such error says enough
        }
    }
    args = std::move(kept);
    return switches;
}

}  // namespace app
