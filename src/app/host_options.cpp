/*
 * Takes a screensaver host's options out of the argument list and turns them into a HostOptions.
 * takeHostOptions finds each argument in kOptions and lets the row apply its value; once all are
 * read it settles the target and drops what does not suit it. Arguments that no row knows stay in
 * the list, and setAsideLeftovers, which discards them, must therefore come after anything that
 * still wants to read them. Bad input ends up as text in `errors` or `warnings`; nothing is
 * printed here.
 */
#include "app/host_options.hpp"

#include "app/command_line.hpp"

#include <charconv>
#include <cstdio>

namespace app {
namespace {

enum class Takes : std::uint8_t { Nothing, Value };

struct OptionRow {
    std::string_view name;
    std::string_view value;  // what the value is called in the help; empty: the option takes none
    std::string_view help;
    // A plain function pointer, so a row's lambda may capture nothing and all it changes must be
    // in HostOptions.
    void (*apply)(HostOptions&, std::string_view value);
    Takes takes() const { return value.empty() ? Takes::Nothing : Takes::Value; }
};

// Takes the full 32-bit range, unlike the nine digits of the developer switches. 4294967296 is out
// of range for from_chars and is refused, as are a minus sign and trailing characters.
std::optional<std::uint32_t> parseUnsigned(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// WxH, WxH+X+Y or WxH-X-Y.
bool parseGeometry(std::string_view text, HostOptions& o) {
    // Width, height, x and y, in that order: "640x480-10+20" gives 640, 480, -10 and 20. With
    // "640x480" alone, x and y stay 0.
    int values[4] = {0, 0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == 1) {
            if (at >= text.size() || text[at] != 'x') {
                return false;
            }
            ++at;
        }
        int sign = 1;
        if (i >= 2) {
            // The text may end after the height but not between the offsets: "640x480+10" fails in
            // the next round for want of a y.
            if (at == text.size() && i == 2) {
                break;
            }
            if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
                return false;
            }
            sign = text[at] == '-' ? -1 : 1;
            ++at;
        }
        const char* begin = text.data() + at;
        const auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), values[i]);
        // The sign of an offset has been consumed by now, so a negative number here means a second
        // sign, as in "+-5", or a negative size.
        if (ec != std::errc() || ptr == begin || values[i] < 0) {
            return false;
        }
        values[i] *= sign;
        at = static_cast<std::size_t>(ptr - text.data());
    }
    if (at != text.size() || values[0] <= 0 || values[1] <= 0) {
        return false;
    }
    // Nothing is stored before the whole text has passed, so a bad -geometry leaves an earlier
    // good one in force.
    o.geometryGiven = true;
    o.width = values[0];
    o.height = values[1];
    o.x = values[2];
    o.y = values[3];
    return true;
}

void setTarget(HostOptions& o, HostTarget wanted) {
    // --layer-shell outranks -window-id, which outranks -root, which outranks -window, whatever
    // their order.
    auto rank = [](HostTarget t) {
        return t == HostTarget::LayerShell ? 4
               : t == HostTarget::WindowId ? 3
               : t == HostTarget::Root     ? 2
               : t == HostTarget::Window   ? 1
                                           : 0;
    };
    // With "-window-id 5 -root" the target stays WindowId, and takeHostOptions then leaves the id
    // from the command line alone.
    if (rank(wanted) > rank(o.target)) {
        o.target = wanted;
    }
}

// For options accepted without effect. -visual still has a value name in its row, so its value is
// consumed with it and does not remain as a stray argument.
void ignored(HostOptions&, std::string_view) {}

constexpr OptionRow kOptions[] = {
    {"root", "", "draw into $XSCREENSAVER_WINDOW, else the root window",
     [](HostOptions& o, std::string_view) { setTarget(o, HostTarget::Root); }},
    {"window", "", "draw in a window of our own (as /t); -geometry sizes it",
     [](HostOptions& o, std::string_view) { setTarget(o, HostTarget::Window); }},
    {"window-id", "ID", "draw into the window ID (decimal or 0x hex)",
     [](HostOptions& o, std::string_view v) {
         // 0 is no window: it must not stand for the root window, which -root asks for.
         if (const auto id = parseWindowId(v); id && *id != 0) {
             o.windowId = *id;
             setTarget(o, HostTarget::WindowId);
         } else {
             o.errors.push_back("-window-id: \"" + std::string(v) + "\" is not a window id");
         }
     }},
    {"layer-shell", "", "draw on a layer surface of a Wayland compositor (sway, swaylock-plugin)",
     [](HostOptions& o, std::string_view) { setTarget(o, HostTarget::LayerShell); }},
    {"output", "NAME", "the output of --layer-shell (default: the first)",
     [](HostOptions& o, std::string_view v) {
         o.output = std::string(v);
         // Whether these options apply is known only when all arguments are read, so the flag
         // keeps the question for warnAboutInapplicable.
         o.layerOptionsGiven = true;
     }},
    {"layer", "overlay|background", "the layer of --layer-shell (default: background)",
     [](HostOptions& o, std::string_view v) {
         o.layerOptionsGiven = true;
         if (v == "overlay" || v == "background") {
             o.overlayLayer = v == "overlay";
         } else {
             o.errors.push_back("-layer: \"" + std::string(v) + "\" is neither overlay nor background");
         }
     }},
    {"fps", "", "show the frame rate", [](HostOptions& o, std::string_view) { o.showFps = true; }},
    {"no-fps", "", "hide the frame rate", [](HostOptions& o, std::string_view) { o.showFps = false; }},
    {"delay", "USECS", "least time from one frame to the next (default 33333, doubled on battery)",
     [](HostOptions& o, std::string_view v) {
         if (const auto us = parseUnsigned(v)) {
             o.delayUs = *us;
         } else {
             // A bad delay, geometry or volume is a warning and the earlier setting stands; a bad
             // window id or layer goes to `errors`.
             o.warnings.push_back("-delay: \"" + std::string(v) +
                                  "\" is not a number of microseconds; ignored");
         }
     }},
    {"install", "", "accepted and ignored", ignored},
    {"noinstall", "", "accepted and ignored", ignored},
    {"visual", "V", "accepted and ignored", ignored},
    {"mono", "", "accepted and ignored", ignored},
    {"display", "DPY", "the X display to use",
     [](HostOptions& o, std::string_view v) { o.display = std::string(v); }},
    {"geometry", "WxH[+X+Y]", "size and place the window of -window",
     [](HostOptions& o, std::string_view v) {
         if (!parseGeometry(v, o)) {
             o.warnings.push_back("-geometry: \"" + std::string(v) + "\" is not WxH[+X+Y]; ignored");
         }
     }},
    {"help", "", "this text", [](HostOptions& o, std::string_view) { o.help = true; }},
    {"no-sound", "", "no music and no sound effects for this run",
     [](HostOptions& o, std::string_view) { o.noSound = true; }},
    {"volume", "N", "music and effects at N percent (0 to 100) for this run",
     [](HostOptions& o, std::string_view v) {
         const auto n = parseUnsigned(v);
         if (n && *n <= 100) {
             o.volume = *n;
         } else {
             o.warnings.push_back("-volume: \"" + std::string(v) + "\" is not 0 to 100; ignored");
         }
     }},
};

// Strips one dash or two and looks the name up, so "-root" and "--root" find the same row.
// "--window-id=0x1f" is split at the first "=" into the name and the value "0x1f". `inlineValue`
// is a view into `arg` and is set only when there is an "=", so test `hasInline` first.
const OptionRow* findOption(std::string_view arg, std::string_view& inlineValue, bool& hasInline) {
    if (arg.size() < 2 || arg[0] != '-') {
        return nullptr;
    }
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    hasInline = false;
    if (const auto eq = name.find('='); eq != std::string_view::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
        hasInline = true;
    }
    for (const OptionRow& row : kOptions) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Options that only make sense for a window of our own.
void warnAboutInapplicable(HostOptions& o, bool sawVisualOrColormap) {
    if (o.layerOptionsGiven && o.target != HostTarget::LayerShell) {
        o.warnings.push_back("-output and -layer apply to -layer-shell only; ignored");
        // Both fields go back to their defaults, so later code cannot act on a layer option that
        // was reported as ignored.
        o.output.clear();
        o.overlayLayer = false;
    }
    if (!o.hosted()) {
        return;
    }
    if (o.geometryGiven) {
        o.warnings.push_back("-geometry applies to -window only; ignored");
        o.geometryGiven = false;
    }
    if (sawVisualOrColormap) {
        o.warnings.push_back(
            "-visual, -install, -noinstall and -mono cannot apply to the host's window; ignored");
    }
}

}  // namespace

// Reads decimal, or hex after "0x": "0x1f" is 31. The prefix is cut off here because from_chars
// does not accept it, even in base 16. A bare "0x" is too short to be cut and fails as decimal. 0
// is returned like other numbers, and it is for the caller to refuse it.
std::optional<std::uint64_t> parseWindowId(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

HostOptions takeHostOptions(std::vector<std::string>& args, const char* xscreensaverWindow) {
    HostOptions o;
    std::vector<std::string> kept;
    bool sawVisual = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view inlineValue;
        bool hasInline = false;
        // The first argument is the module path and is kept without being looked up.
        const OptionRow* row = i == 0 ? nullptr : findOption(args[i], inlineValue, hasInline);
        if (row == nullptr) {
            kept.push_back(args[i]);
            continue;
        }
        // Set before the value is looked for, so an option that lacks its value still marks the
        // run as a host's.
        o.present = true;
        std::string value;
        if (row->takes() == Takes::Value) {
            // A value after "=" comes first; otherwise the next argument is taken, even one that
            // begins with a dash.
            if (hasInline) {
                value = std::string(inlineValue);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                o.errors.push_back("-" + std::string(row->name) + " needs a value");
                continue;
            }
        }
        sawVisual = sawVisual || row->name == "visual" || row->name == "install" ||
                    row->name == "noinstall" || row->name == "mono";
        row->apply(o, value);
    }
    // Without a host option the list is left untouched and the target stays None, so the ordinary
    // mode switches are read as they were given.
    if (!o.present) {
        return o;
    }
    args = kept;
    // Only -root looks at the host's variable. If it is unset or empty the target stays Root with
    // no id taken from it; text that is no number is an error and not a silent fall back to the
    // root window.
    if (o.target == HostTarget::Root && xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0') {
        if (const auto id = parseWindowId(xscreensaverWindow)) {
            o.windowId = *id;
        } else {
            o.errors.push_back("XSCREENSAVER_WINDOW: \"" + std::string(xscreensaverWindow) +
                               "\" is not a window id");
        }
    }
    // A hack started by hand without a target draws in a window of its own, as hacks do: a host's
    // options never lead to the configuration dialog.
    if (o.target == HostTarget::None && !o.help) {
        o.target = HostTarget::Window;
    }
    // Comes last because its checks depend on the final target, including the default chosen just
    // above.
    warnAboutInapplicable(o, sawVisual);
    return o;
}

// Clears what is left once a host option was seen: "/s foo" becomes one warning naming both, and
// only the module path remains. Without a host option nothing is removed, so a mode switch keeps
// its effect.
void setAsideLeftovers(HostOptions& options, std::vector<std::string>& args) {
    if (!options.present || args.size() <= 1) {
        return;
    }
    std::string text = "ignoring arguments that are not host options:";
    for (std::size_t i = 1; i < args.size(); ++i) {
        text += " " + args[i];
    }
    options.warnings.push_back(text);
    args.resize(1);
}

std::string hostOptionsHelp() {
    std::string text = "Options a screensaver host passes, with one dash or two:\n";
    for (const OptionRow& row : kOptions) {
        // The table holds the names without dashes, as findOption compares them, so one is put in
        // front here.
        text += switchHelpLines("-" + std::string(row.name), row.value, row.help);
    }
    return text;
}

}  // namespace app
