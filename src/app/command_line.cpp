#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first decimal number from `pos` on; a number too big for a handle stays at the largest
// value, which names no window.
bool numberFrom(std::string_view text, std::size_t pos, std::uint64_t& out) {
    while (pos < text.size() && !isDigit(text[pos])) {
        ++pos;
    }
    if (pos >= text.size()) {
        return false;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    out = value;
    return true;
}

}  // namespace

SaverMode parseCommandLine(std::string_view text, std::uint64_t& argWindow) {
    argWindow = 0;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '"') {
        const std::size_t close = text.find('"', 1);
        pos = close == std::string_view::npos ? text.size() : close + 1;
    } else {
        while (pos < text.size() && !isBlank(text[pos])) {
            ++pos;
        }
        if (pos < text.size()) {
            ++pos;
        }
    }
    while (pos < text.size() && text[pos] != '/' && text[pos] != '-') {
        ++pos;
    }
    if (pos >= text.size()) {
        return SaverMode::Config;
    }
    ++pos;
    // A switch at the very end reads the terminating zero, which is "any other letter".
    const char letter = pos < text.size() ? text[pos] : '\0';
    ++pos;
    switch (letter) {
        case 'A':
        case 'a':
            numberFrom(text, pos, argWindow);
            return SaverMode::PasswordChange;
        case 'C':
        case 'c':
            if (!numberFrom(text, pos, argWindow)) {
                argWindow = 0;
            }
            return SaverMode::Config;
        case 'P':
        case 'p':
            numberFrom(text, pos, argWindow);
            return SaverMode::Preview;
        case 'T':
        case 't':
            return SaverMode::Test;
        default:
            return SaverMode::Saver;
    }
}

std::string commandLineText(const std::vector<std::string>& args) {
    std::string text = "\"";
    if (!args.empty()) {
        // A quote inside the path would end the path early.
        for (char c : args[0]) {
            if (c != '"') {
                text.push_back(c);
            }
        }
    }
    text.push_back('"');
    for (std::size_t i = 1; i < args.size(); ++i) {
        text.push_back(' ');
        text += args[i];
    }
    return text;
}

const char* const kDeveloperSwitchesHelp =
    "Developer switches, given before or after the mode switch:\n"
    "  --log                write Saver_Log.txt / Config_Log.txt in the current folder\n"
    "  --record DIR         render the saver offscreen and write DIR/frame_0000.png, ...; DIR/loading.png\n"
    "                       is the loading screen\n"
    "  --benchmark          render offscreen as fast as possible and print the frame times\n"
    "  --frames N           frames to record (default 25) or measure (default 300)\n"
    "  --size WxH           offscreen picture size (default 800x600)\n"
    "  --step-ms MS         time step between recorded frames (default 40); with --benchmark, the\n"
    "                       scene time each frame advances by, whatever the frame costs\n"
    "  --seed S             seed of the random sequence\n"
    "  --track N            the camera plays track N of the scene over and over, cutting to it again\n"
    "                       at each end, in place of the shuffled shots\n"
    "  --show-model PATH    with --record, --benchmark or /t: draw the mesh PATH of the scene archive\n"
    "                       (Meshes/Crow.emd) on a plain backdrop in place of the scene\n"
    "  --motion PATH        with --show-model: play this motion of the archive (Meshes/Crow1.esa)\n"
    "  --yaw DEG            with --show-model: look from DEG degrees round the model (0: the front)\n"
    "  --eye X,Y,Z          with --show-model and --look-at: look from this point of the world, the\n"
    "                       model placed as the scene's map places it (Meshes/env.EMD)\n"
    "  --look-at X,Y,Z      with --eye: the point of the world in the middle of the view\n"
    "  --help               this text\n";

namespace {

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

bool parseSize(std::string_view text, std::uint32_t& w, std::uint32_t& h) {
    const std::size_t x = text.find('x');
    std::uint32_t a = 0;
    std::uint32_t b = 0;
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
    out = p;
    return true;
}

}  // namespace

DeveloperSwitches takeDeveloperSwitches(std::vector<std::string>& args) {
    DeveloperSwitches switches;
    std::vector<std::string> kept;
    bool motionGiven = false;
    bool yawGiven = false;
    bool eyeGiven = false;
    bool lookAtGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i == 0 || a.rfind("--", 0) != 0) {
            kept.push_back(a);
            continue;
        }
        std::string name = a;
        std::string value;
        bool hasValue = false;
        if (const std::size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (!hasValue && i + 1 < args.size()) {
                value = args[++i];
                hasValue = true;
            }
            if (!hasValue) {
                switches.errors.push_back(name + " needs a value");
            }
            return hasValue;
        };
        if (name == "--log") {
            switches.log = true;
        } else if (name == "--help") {
            switches.help = true;
        } else if (name == "--benchmark") {
            switches.benchmark = true;
        } else if (name == "--record") {
            if (takeValue()) {
                switches.record = true;
                switches.recordDirectory = value;
            }
        } else if (name == "--frames") {
            if (takeValue() && (!parseNumber(value, switches.frames) || switches.frames == 0)) {
                switches.errors.push_back("--frames " + value + ": not a frame count");
            }
        } else if (name == "--size") {
            if (takeValue() && !parseSize(value, switches.width, switches.height)) {
                switches.errors.push_back("--size " + value + ": not a size such as 800x600");
            }
        } else if (name == "--step-ms") {
            if (takeValue() && !parseNumber(value, switches.stepMs)) {
                switches.errors.push_back("--step-ms " + value + ": not a number of milliseconds");
            }
            switches.stepGiven = true;
        } else if (name == "--seed") {
            if (takeValue()) {
                switches.seeded = parseNumber(value, switches.seed);
                if (!switches.seeded) {
                    switches.errors.push_back("--seed " + value + ": not a number");
                }
            }
        } else if (name == "--track") {
            std::uint32_t track = 0;
            if (takeValue()) {
                if (parseNumber(value, track)) {
                    switches.track = static_cast<int>(track);
                } else {
                    switches.errors.push_back("--track " + value + ": not a track number");
                }
            }
        } else if (name == "--show-model") {
            if (takeValue()) {
                switches.showModel = value;
                if (value.empty()) {
                    switches.errors.push_back("--show-model needs a path in the scene archive");
                }
            }
        } else if (name == "--motion") {
            if (takeValue()) {
                motionGiven = true;
                switches.motion = value;
            }
        } else if (name == "--yaw") {
            if (takeValue()) {
                yawGiven = true;
                if (!parseDegrees(value, switches.yawDegrees)) {
                    switches.errors.push_back("--yaw " + value + ": not a number of degrees");
                }
            }
        } else if (name == "--eye" || name == "--look-at") {
            const bool eye = name == "--eye";
            if (takeValue()) {
                (eye ? eyeGiven : lookAtGiven) = true;
                if (!parsePoint(value, eye ? switches.eye : switches.lookAt)) {
                    switches.errors.push_back(name + " " + value + ": not a point such as 100,-620,-900");
                }
            }
        } else {
            switches.unknown.push_back(a);
        }
    }
    if (eyeGiven != lookAtGiven) {
        switches.errors.push_back(eyeGiven ? "--eye needs --look-at" : "--look-at needs --eye");
    } else if (eyeGiven && !switches.showsModel()) {
        switches.errors.push_back("--eye needs --show-model");
    }
    switches.worldView = eyeGiven && lookAtGiven;
    // Said without a model they would do nothing, which looks like a model shown wrongly.
    if (!switches.showsModel() && (motionGiven || yawGiven)) {
        switches.errors.push_back(std::string(motionGiven ? "--motion" : "--yaw") + " needs --show-model");
    }
    args = std::move(kept);
    return switches;
}

}  // namespace app
