/*
 * Tests how command-line options from a screen saver host, plus one environment value holding a
 * window id, become a HostOptions. Most tests go through take, which parses the arguments and then
 * sets aside what the parser left over. The results split into errors, for a target or layer that
 * can't be used, and warnings, for options that are dropped while the run goes on. The last test
 * calls parseWindowId directly.
 */
#include "app/host_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::HostTarget;

app::HostOptions take(std::vector<std::string> args, const char* env = nullptr,
                      std::vector<std::string>* rest = nullptr) {
    // The parser expects the program name first, as in a real argument list, so the rows can leave
    // it out.
    args.insert(args.begin(), "gravemoor");
    app::HostOptions o = app::takeHostOptions(args, env);
    // This must follow takeHostOptions, since it works on the arguments that call left behind and
    // adds its warnings to the same result.
    app::setAsideLeftovers(o, args);
    if (rest != nullptr) {
        *rest = args;
    }
    return o;
}

// Layer shell beats a window id, which beats root, which beats a plain window, whatever the order
// on the line.
TEST(HostOptions, TargetsByPrecedenceWithOneOrTwoDashes) {
    struct Case {
        std::vector<std::string> args;
        const char* env;
        HostTarget target;
        std::uint64_t window;
    };
    // The env value counts for a root target: "-root" with "123" draws into window 123, but under
    // --layer-shell the "99" is ignored. An explicit -window-id also beats it. In the last row the
    // id 5 is still stored although the layer shell wins.
    const Case cases[] = {
        {{"-root"}, nullptr, HostTarget::Root, 0},
        {{"--root"}, "0x2a00007", HostTarget::Root, 0x2a00007},
        {{"-root"}, "123", HostTarget::Root, 123},
        {{"-window-id", "0x1a00003", "-root"}, "99", HostTarget::WindowId, 0x1a00003},
        {{"--root", "--window-id=77"}, nullptr, HostTarget::WindowId, 77},
        {{"-window", "-root"}, nullptr, HostTarget::Root, 0},
        {{"-window"}, nullptr, HostTarget::Window, 0},
        {{"-fps"}, nullptr, HostTarget::Window, 0},  // a hack run by hand draws in its own window
        {{"--layer-shell", "-root"}, "99", HostTarget::LayerShell, 0},
        {{"-window-id", "5", "--layer-shell"}, nullptr, HostTarget::LayerShell, 5},
    };
    for (const Case& c : cases) {
        const app::HostOptions o = take(c.args, c.env);
        EXPECT_TRUE(o.present);
        EXPECT_EQ(o.target, c.target) << c.args[0];
        EXPECT_EQ(o.windowId, c.window) << c.args[0];
        EXPECT_TRUE(o.errors.empty()) << c.args[0];
    }
}

TEST(HostOptions, BadIdsAreErrorsAndBadValuesWarnings) {
    EXPECT_EQ(take({"-window-id", "0x"}).errors.size(), 1u);
    EXPECT_EQ(take({"-window-id", "12ab"}).errors.size(), 1u);
    // 0 is no window (it would mean the root window, which only -root draws into).
    for (const char* none : {"0", "0x0", "00"}) {
        const app::HostOptions zero = take({"-window-id", none});
        ASSERT_EQ(zero.errors.size(), 1u) << none;
        EXPECT_NE(zero.errors[0].find("is not a window id"), std::string::npos) << zero.errors[0];
        EXPECT_NE(zero.target, HostTarget::WindowId) << none;
    }
    EXPECT_EQ(take({"-window-id"}).errors.size(), 1u);  // no value
    // An unreadable env value is an error here; -root does not fall back to the real root window.
    EXPECT_EQ(take({"-root"}, "window").errors.size(), 1u);
    // An unusable value of an option that only tunes the run is ignored with a word.
    const app::HostOptions o = take({"-root", "-delay", "fast", "-volume", "101"});
    EXPECT_TRUE(o.errors.empty());
    // One warning for each bad value: "fast" is no number and 101 is above the volume range. Both
    // fields stay empty, as if never given.
    EXPECT_EQ(o.warnings.size(), 2u);
    EXPECT_FALSE(o.delayUs.has_value());
    EXPECT_FALSE(o.volume.has_value());
}

TEST(HostOptions, TheLayerShellsOutputAndLayer) {
    const app::HostOptions chosen = take({"--layer-shell", "--output", "HEADLESS-2", "--layer=overlay"});
    EXPECT_EQ(chosen.target, HostTarget::LayerShell);
    EXPECT_EQ(chosen.output, "HEADLESS-2");
    EXPECT_TRUE(chosen.overlayLayer);
    EXPECT_TRUE(chosen.warnings.empty());
    const app::HostOptions defaults = take({"--layer-shell"});
    EXPECT_EQ(defaults.output, "");
    EXPECT_FALSE(defaults.overlayLayer);
    // A layer that does not exist ends the run; the options without --layer-shell are dropped.
    EXPECT_EQ(take({"--layer-shell", "--layer", "top"}).errors.size(), 1u);
    const app::HostOptions stray = take({"-root", "--output", "DP-1", "--layer", "overlay"});
    EXPECT_TRUE(stray.errors.empty());
    // The two stray options share a single warning, and the valid "overlay" is dropped with them.
    EXPECT_EQ(stray.warnings.size(), 1u);
    EXPECT_EQ(stray.output, "");
    EXPECT_FALSE(stray.overlayLayer);
    EXPECT_EQ(take({"--layer-shell", "-geometry", "10x10"}).warnings.size(), 1u);
}

TEST(HostOptions, WindowsStyleArgumentsAreNotReadOnceAHostSpeaks) {
    std::vector<std::string> rest;
    const app::HostOptions o = take({"-count", "5", "-root"}, nullptr, &rest);
    EXPECT_EQ(rest, std::vector<std::string>{"gravemoor"});  // "-count" never becomes /c
    ASSERT_EQ(o.warnings.size(), 1u);
    // The unknown option and its value are reported together in one warning.
    EXPECT_NE(o.warnings[0].find("-count 5"), std::string::npos);
    // Without host options everything stays for the Windows-style parser.
    const app::HostOptions none = take({"/c"}, nullptr, &rest);
    // take also calls setAsideLeftovers here, but with present false it must leave /c in place.
    EXPECT_FALSE(none.present);
    EXPECT_EQ(rest, (std::vector<std::string>{"gravemoor", "/c"}));
}

TEST(HostOptions, TuningAndGeometry) {
    const app::HostOptions o = take({"-window", "-geometry", "640x480+10-20", "-fps", "-delay", "20000",
                                     "-volume", "0", "-no-sound", "-display", ":3", "-visual", "default"});
    // The offsets carry their signs, so "+10-20" gives x 10 and y -20.
    EXPECT_TRUE(o.geometryGiven);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(o.y, -20);
    EXPECT_EQ(o.showFps, true);
    EXPECT_EQ(o.delayUs, 20000u);
    // Zero is a valid volume and differs from an empty one, which means not given.
    EXPECT_EQ(o.volume, 0u);
    EXPECT_TRUE(o.noSound);
    EXPECT_EQ(o.display, ":3");
    EXPECT_TRUE(o.warnings.empty());
    // In a host's window neither a geometry nor a visual can apply.
    const app::HostOptions hosted = take({"-root", "-geometry", "10x10", "-install"});
    EXPECT_FALSE(hosted.geometryGiven);
    EXPECT_EQ(hosted.warnings.size(), 2u);
    // A geometry without its height is only warned about, as it doesn't decide where to draw.
    EXPECT_EQ(take({"-window", "-geometry", "10x"}).warnings.size(), 1u);
    EXPECT_EQ(take({"-no-fps"}).showFps, false);
}

TEST(HostOptions, WindowIdsDecimalOrHex) {
    // Both spellings name the same id: 0x1A00003 is 27262979 in decimal, and hex digits may be
    // upper case.
    EXPECT_EQ(app::parseWindowId("0x1A00003"), 0x1a00003u);
    EXPECT_EQ(app::parseWindowId("27262979"), 27262979u);
    EXPECT_FALSE(app::parseWindowId("").has_value());
    EXPECT_FALSE(app::parseWindowId("-5").has_value());
    // One bad digit rejects the whole text; the valid "0x1" before the g is not used.
    EXPECT_FALSE(app::parseWindowId("0x1g").has_value());
}

}  // namespace
