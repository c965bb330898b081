/*
 * Runs the device enumeration against made-up adapters and checks which modes, depth format and
 * sample counts it keeps, and what it logs and shows when nothing fits. Enumerated performs a
 * whole run in its constructor, so a test describes the adapters, builds one and reads the outcome
 * from its members. Most cases start from desktopAdapter(), whose mode list mixes usable entries
 * with ones that must be dropped. The last test goes on from a finished run to selecting a mode
 * and filling the lists of a settings dialog.
 */
#include <gtest/gtest.h>

#include "fake_host.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "platform/message_box.hpp"
#include "render/device_enumeration.hpp"

namespace {

using gfx::DisplayMode;
using gfx::FakeAdapter;
using gfx::Format;
using render::DeviceEnumeration;

// One enumeration run and what it left behind. The enumeration holds a pointer to this object's
// own log, so the object must stay where it was built.
struct Enumerated {
    DeviceEnumeration enumeration;
    fixtures::FakeHost log;
    platform::RecordingMessageBoxes boxes;
    std::uint32_t result = 0;
    gfx::RecordingDriver* driver = nullptr;

    explicit Enumerated(std::vector<FakeAdapter> adapters, bool driverAvailable = true) {
        // Catches the message boxes in `boxes` while enumerate() runs, so a failing case shows
        // nothing on screen; the sink ends with the constructor.
        platform::ScopedMessageBoxSink sink(boxes);
        enumeration.log = &log;
        result = enumeration.enumerate([&](std::unique_ptr<gfx::Driver>& out) {
            if (!driverAvailable) {
                return gfx::kFail;
            }
            gfx::FakeSystem system;
            system.adapters = adapters;
            auto made = std::make_unique<gfx::RecordingDriver>(system);
            // Taken before the move, after which `made` is null. The pointer does not own the
            // driver.
            driver = made.get();
            out = std::move(made);
            return gfx::kOk;
        });
    }
    // The first kept adapter's modes as text, such as "640x400/32", in the order the enumeration
    // stored them. Only meant for runs that kept an adapter.
    std::vector<std::string> modes() const {
        std::vector<std::string> out;
        const auto& a = enumeration.adapters[0];
        for (std::uint32_t i = 0; i < a.modeCount; ++i) {
            out.push_back(std::to_string(a.modes[i].width) + "x" + std::to_string(a.modes[i].height) + "/" +
                          std::to_string(render::bitCountOf(a.modes[i].format)));
        }
        return out;
    }
};

// Nine modes, of which five survive: 320x240 and 800x399 are too small, 640x480 at 75 Hz repeats a
// mode, and R8G8B8 is missing from usableFormats. 800x399 falls one row short, while 640x400 is
// just large enough.
FakeAdapter desktopAdapter() {
    FakeAdapter a;
    a.modes = {
        {1024, 768, 60, Format::X8R8G8B8}, {320, 240, 60, Format::X8R8G8B8},  // too small
        {640, 480, 60, Format::X8R8G8B8},  {640, 480, 75, Format::X8R8G8B8},  // one mode, two refresh rates
        {800, 600, 60, Format::R5G6B5},    {800, 600, 60, Format::X8R8G8B8}, {640, 400, 70, Format::X8R8G8B8},
        {1024, 600, 60, Format::R8G8B8},  // a format the hardware cannot render to
        {800, 399, 60, Format::X8R8G8B8},
    };
    a.usableFormats = {Format::X8R8G8B8, Format::R5G6B5};
    a.depthFormats = {Format::D16, Format::D24X8};
    a.multiSampleTypes = {2, 4};
    return a;
}

TEST(DeviceEnumeration, KeepsDistinctLargeEnoughUsableModesSorted) {
    Enumerated e({desktopAdapter()});
    ASSERT_EQ(e.result, 0u);
    EXPECT_EQ(e.enumeration.adapterCount, 1u);
    // Sorted by width, then height, then bits, whatever order the adapter gave: 640x400 was listed
    // seventh and comes first.
    EXPECT_EQ(e.modes(), (std::vector<std::string>{"640x400/32", "640x480/32", "800x600/16", "800x600/32",
                                                   "1024x768/32"}));
    // The hex escape ends before the r, which is no hex digit, so the text begins with the single
    // byte 0xD1.
    EXPECT_EQ(e.log.log,
              (std::vector<std::string>{"\xD1reate D3D complete", "Enumerate Device List complete"}));
    const auto& a = e.enumeration.adapters[0];
    EXPECT_EQ(a.currentMode, 0u);
    EXPECT_EQ(a.depthFormat, Format::D24X8);
    // Entry i stands for i + 1 samples. Entry 0, no multisampling, is true although the adapter
    // lists only 2 and 4.
    EXPECT_TRUE(a.multiSampleOk[0]);
    EXPECT_TRUE(a.multiSampleOk[1]);   // 2 samples
    EXPECT_FALSE(a.multiSampleOk[2]);  // 3 samples
    EXPECT_TRUE(a.multiSampleOk[3]);   // 4 samples
    EXPECT_EQ(e.enumeration.selected.width, 640u);
    EXPECT_EQ(e.enumeration.selected.height, 400u);
    EXPECT_TRUE(e.boxes.shown.empty());
}

TEST(DeviceEnumeration, ChoosesTheDeepestOfferedDepthBuffer) {
    struct Case {
        std::vector<Format> offered;
        Format chosen;
    };
    // The first case lists D16 first, so the choice goes by depth and not by order. With nothing
    // offered the result is still D16, so that value alone does not prove the adapter offers it.
    for (const Case& c :
         {Case{{Format::D16, Format::D24X8, Format::D32}, Format::D32}, Case{{Format::D24X8}, Format::D24X8},
          Case{{Format::D16}, Format::D16}, Case{{}, Format::D16}}) {
        FakeAdapter a = desktopAdapter();
        a.depthFormats = c.offered;
        Enumerated e({a});
        ASSERT_EQ(e.result, 0u);
        EXPECT_EQ(e.enumeration.adapters[0].depthFormat, c.chosen);
    }
}

TEST(DeviceEnumeration, ListsHoldAHundredModesAndTwentyFormats) {
    FakeAdapter many;
    // Widths run from 700 to 829 in rising order, so the hundredth mode is 799 wide and those from
    // 800 on are dropped.
    for (std::uint32_t i = 0; i < 130; ++i) {
        many.modes.push_back(DisplayMode{700 + i, 500, 60, Format::X8R8G8B8});
    }
    Enumerated e({many});
    ASSERT_EQ(e.result, 0u);
    EXPECT_EQ(e.enumeration.adapters[0].modeCount, 100u);
    EXPECT_EQ(e.enumeration.adapters[0].modes[99].width, 799u);  // the first hundred met

    // Twenty-five formats, all renderable: the modes of formats past the twentieth are not checked.
    FakeAdapter formats;
    // Each mode has a format of its own and a height of its own, so none is merged as a duplicate
    // and the count of modes kept equals the count of formats checked.
    for (std::uint32_t i = 0; i < 25; ++i) {
        const auto f = static_cast<Format>(200 + i);
        formats.modes.push_back(DisplayMode{800, 600 + i, 60, f});
        formats.usableFormats.push_back(f);
    }
    Enumerated f({formats});
    ASSERT_EQ(f.result, 0u);
    EXPECT_EQ(f.enumeration.adapters[0].modeCount, 20u);
}

TEST(DeviceEnumeration, AdaptersWithoutUsableModesAreSkippedAndNoneIsAnError) {
    FakeAdapter small;
    // 639 is one column short of the smallest width accepted.
    small.modes = {{320, 240, 60, Format::X8R8G8B8}, {639, 480, 60, Format::X8R8G8B8}};
    // The skipped adapter leaves no gap: the usable one moves to index 0, which is where modes()
    // reads.
    Enumerated second({small, desktopAdapter()});
    ASSERT_EQ(second.result, 0u);
    EXPECT_EQ(second.enumeration.adapterCount, 1u);
    EXPECT_EQ(second.modes().front(), "640x400/32");

    Enumerated none({small});
    EXPECT_EQ(none.result, render::kErrNoCompatibleDevice);
    const std::string text = "Could not find any compatible OpenGL 3.3\ndevices.";
    // The same text goes to the log and to the message box.
    EXPECT_EQ(none.log.log,
              (std::vector<std::string>{"\xD1reate D3D complete", "Cant Enumerate Device List", text}));
    ASSERT_EQ(none.boxes.shown.size(), 1u);
    EXPECT_EQ(none.boxes.shown[0].text, text);
    EXPECT_EQ(none.boxes.shown[0].caption, "Error!");
    EXPECT_EQ(none.boxes.shown[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_FALSE(none.enumeration.direct3d);

    // Here the factory itself fails, so no adapter is ever looked at; this has its own error code
    // and text, apart from the case of adapters without a usable mode.
    Enumerated noDriver({}, false);
    EXPECT_EQ(noDriver.result, render::kErrNoDirect3D);
    ASSERT_EQ(noDriver.boxes.shown.size(), 1u);
    EXPECT_EQ(noDriver.boxes.shown[0].text,
              "Could not create an OpenGL 3.3 context.\nCheck that the Mesa or vendor OpenGL driver\n"
              "is installed on your system.");
    // What the driver's factory said is part of the text, in Linux terms.
    EXPECT_EQ(render::enumerationErrorText(render::kErrNoDirect3D, "no display: x11 not available"),
              "Could not open a display (no display: x11 not available).\nThe saver needs an X11 or Wayland "
              "display:\ncheck that DISPLAY or WAYLAND_DISPLAY names one.");
    // A code the function does not know gets the general text.
    EXPECT_EQ(render::enumerationErrorText(0x1234), "Generic application error.");
}

TEST(DeviceEnumeration, SelectModeTakesWhatTheHardwareOffersAndKeepsTheRest) {
    Enumerated e({desktopAdapter()});
    ASSERT_EQ(e.result, 0u);
    auto& en = e.enumeration;
    // The arguments are width, height, bits and samples. 800x600 exists in two formats, and the 16
    // picks R5G6B5.
    en.selectMode(800, 600, 16, 4);
    EXPECT_EQ(en.selected.width, 800u);
    EXPECT_EQ(en.selected.format, Format::R5G6B5);
    EXPECT_EQ(en.selected.multiSample, 4u);

    // Impossible settings: no such mode, an unoffered sample count, a count outside the table.
    Enumerated fresh({desktopAdapter()});
    // 1024x768 is offered only at 32 bits, so asking for it at 16 finds nothing and the mode
    // stays. The 3 samples are refused separately and leave 0.
    fresh.enumeration.selectMode(1024, 768, 16, 3);
    EXPECT_EQ(fresh.enumeration.selected.width, 640u);  // stays on the smallest
    EXPECT_EQ(fresh.enumeration.selected.height, 400u);
    EXPECT_EQ(fresh.enumeration.selected.multiSample, 0u);
    fresh.enumeration.selectMode(0, 0, 0, 17);
    EXPECT_EQ(fresh.enumeration.selected.width, 640u);
    // The refused calls before this one do no lasting harm: a valid request still takes effect.
    fresh.enumeration.selectMode(1024, 768, 32, 0);
    EXPECT_EQ(fresh.enumeration.selected.width, 1024u);

    // Uses the first run, still set to 800x600 at 16 bits with 4 samples, so those are the entries
    // that must come back as selected. The callback supplies the translated words by key.
    const render::ModeLists lists = en.fillModeLists(
        [](std::string_view key) { return key == "none" ? std::string("Keine") : std::string("Samples"); });
    // No multisampling, 2 samples and 4 samples; the refused 3 gets no entry.
    ASSERT_EQ(lists.samples.size(), 3u);
    EXPECT_EQ(lists.samples[0].text, "Keine");
    EXPECT_EQ(lists.samples[2].text, "4 Samples");
    // The entry for 4 samples carries 2, not the sample count.
    EXPECT_EQ(lists.samples[2].data, 2);
    EXPECT_EQ(lists.selectedSample, 2);
    ASSERT_EQ(lists.modes.size(), 5u);
    EXPECT_EQ(lists.modes[0].text, "640 x 400 32 bits");
    EXPECT_EQ(lists.modes[2].text, "800 x 600 16 bits");
    // Counted in the sorted list, where 800x600 at 16 bits follows the two modes 640 wide.
    EXPECT_EQ(lists.selectedMode, 2);
}

}  // namespace
