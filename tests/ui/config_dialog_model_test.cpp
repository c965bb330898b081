/*
 * Drives the model of the configuration dialog without a window, with fakes for the host that
 * stores the settings and for the list of video modes. Opening reads the stored settings into the
 * controls, each user action changes controls and settings together, and OK hands the settings
 * back to the host while Cancel writes nothing. The fake host records its calls, log lines and
 * number of writes, which is what the tests compare. Two tables, one of event sequences and one of
 * greyed controls, cover the combinations, and the texts of the about box are checked at the end.
 */
#include "ui/config_dialog_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_fakes.hpp"
#include "ui/about_box_model.hpp"
#include "ui/control_ids.hpp"

namespace {

namespace id = ui::control_id;
using ui::DialogReaction;
using ui::DialogSettings;
using ui::ScrollCode;
using ui_test::FakeHost;
using ui_test::FakeModes;

struct Fixture {
    // The model is built from the host and the modes, so both are declared before it. Tests may
    // still change them after construction, as long as they do so before open(), which is when the
    // stored settings are read.
    FakeHost host;
    FakeModes modes;
    ui::ConfigDialogModel model{host, modes, ui_test::shippedTexts()};

    const ui::ControlState& control(int controlId) const { return model.controls().at(controlId); }
};

TEST(ConfigDialogModel, OpensOnAFreshSystemWithTheDefaults) {
    Fixture f;
    f.model.open();

    EXPECT_EQ(f.model.caption(), "Gravemoor 3D Screensaver Konfiguration");
    // The order matters here: the extra settings are put to their defaults before the stored ones
    // are read over them, and the extra controls are set up last, when all values are known.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"readSettings", "restoreExtraDefaults",
                                                      "readExtraSettings", "initDialogExtra"}));
    EXPECT_EQ(f.host.logLines, (std::vector<std::string>{
                                   "Read settings from reg complete.", "Video mode controls init complete.",
                                   "Dialog controls init complete.", "Def Dialog controls init complete.",
                                   "Create Config Window complete."}));

    // Desktop settings on: the mode list is greyed but shows the matching mode.
    EXPECT_TRUE(f.control(id::kUseDesktopSettings).checked);
    EXPECT_FALSE(f.control(id::kVideoModeList).enabled);
    const ui::ControlState& modeList = f.control(id::kVideoModeList);
    ASSERT_EQ(modeList.items.size(), 4u);
    // The selection is an index into the items; the item's data carries the number of the mode.
    // Both are 2 here.
    ASSERT_EQ(modeList.selected, 2);
    EXPECT_EQ(modeList.items[2].text, "800 x 600 32 bits");
    EXPECT_EQ(modeList.items[2].data, 2);

    EXPECT_TRUE(f.control(id::kEnableMusic).checked);
    EXPECT_TRUE(f.control(id::kEnableSfx).checked);
    EXPECT_TRUE(f.control(id::kVolumeTrackBar).enabled);
    EXPECT_TRUE(f.control(id::kVolumeLabel).enabled);
    EXPECT_EQ(f.control(id::kVolumeTrackBar).position, 75);
    EXPECT_EQ(f.control(id::kVolumeTrackBar).rangeMin, 1);
    EXPECT_EQ(f.control(id::kVolumeTrackBar).rangeMax, 100);
    EXPECT_EQ(f.control(id::kVolumeTrackBar).pageSize, 10);
    EXPECT_EQ(f.control(id::kVolumeLabel).text, "Lautst\xE4rke:");

    EXPECT_EQ(f.control(id::kGammaTrackBar).position, 100);
    EXPECT_EQ(f.control(id::kGammaTrackBar).rangeMin, 10);
    EXPECT_EQ(f.control(id::kGammaTrackBar).rangeMax, 200);
    EXPECT_EQ(f.control(id::kGammaTrackBar).pageSize, 1);
    EXPECT_EQ(f.control(id::kGammaLabel).text, "Gammakontrolle: 100%");

    const ui::ControlState& aa = f.control(id::kAntialiasingList);
    ASSERT_EQ(aa.items.size(), 4u);
    EXPECT_EQ(aa.selected, 0);
    EXPECT_EQ(aa.items[0].text, "Kein");

    EXPECT_TRUE(f.control(id::kShowTime).checked);
    EXPECT_TRUE(f.control(id::kClock24h).checked);
    EXPECT_FALSE(f.control(id::kClock12h).checked);
    EXPECT_TRUE(f.control(id::kClock24h).enabled);
    EXPECT_TRUE(f.control(id::kClock12h).enabled);
    EXPECT_FALSE(f.control(id::kShowFps).checked);
    EXPECT_FALSE(f.control(id::kExitOnMouseMove).checked);

    // The literal is split because a hex escape takes every hex digit that follows: "\xDCber"
    // would read b and e as part of the number. The volume label above needs no split, as r is no
    // hex digit.
    EXPECT_EQ(f.control(id::kAbout).text,
              "\xDC"
              "ber...");
    EXPECT_EQ(f.control(id::kRestoreDefaults).text, "Ursprungseinstellungen");
    EXPECT_EQ(f.control(id::kOk).text, "OK");
    EXPECT_EQ(f.control(id::kCancel).text, "Abbrechen");
    EXPECT_EQ(f.control(id::kShowFps).text, "FPS anzeigen");
    EXPECT_EQ(f.control(id::kMiscGroup).text, "Verschiedene Optionen");

    // The control the scene saver sets from its hook is not part of this dialog.
    EXPECT_EQ(f.model.controls().find(1112), nullptr);
    // Filling the controls must not count as an edit, so the settings are still exactly the
    // defaults.
    EXPECT_EQ(f.model.settings(), f.host.defaults);
}

// One user action.
struct Step {
    // Picks the model method that apply() calls, and with it which of the other fields are used: a
    // click needs only the control.
    enum class Kind { Click, Scroll, Choose } kind;
    int controlId;
    int value = 0;  // the position of a scroll, the item of a choice
    ScrollCode code = ScrollCode::EndTrack;
};

Step click(int controlId) {
    return {Step::Kind::Click, controlId};
}
// The fields hold the position before the code, the other way round from these parameters.
Step scroll(int trackBar, ScrollCode code, int position) {
    return {Step::Kind::Scroll, trackBar, position, code};
}
Step choose(int list, int item) {
    return {Step::Kind::Choose, list, item};
}

// The reactions are dropped. Whether a step has ended the dialog is seen afterwards from the
// model's result().
void apply(ui::ConfigDialogModel& model, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Kind::Click:
                model.click(s.controlId);
                break;
            case Step::Kind::Scroll:
                model.scroll(s.controlId, s.code, s.value);
                break;
            case Step::Kind::Choose:
                model.choose(s.controlId, s.value);
                break;
        }
    }
}

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    // What OK stores, as a change of the settings the dialog opened with; none: nothing is stored.
    std::optional<std::function<void(DialogSettings&)>> stores;
};

class EventSequence : public ::testing::TestWithParam<SequenceCase> {};

// Every sequence starts from stored settings that differ from the defaults, so a value that was
// kept can be told from one that was reset.
TEST_P(EventSequence, StoresWhatTheUserChose) {
    const SequenceCase& c = GetParam();
    Fixture f;
    DialogSettings start = f.host.defaults;
    start.music = false;  // something stored that differs from the defaults
    start.gamma = 140;
    f.host.stored = start;
    f.model.open();
    apply(f.model, c.steps);
    // A result of 0 means the dialog is still open, so OK is pressed for the sequence. Those
    // ending in Cancel already have a result and must not get a second ending.
    if (f.model.result() == 0) {
        EXPECT_EQ(f.model.click(id::kOk), DialogReaction::Ended);
    }
    // No function means no write at all. An empty function is a different claim: OK writes once,
    // and the values are the old ones.
    if (!c.stores) {
        EXPECT_EQ(f.host.writes, 0);
        EXPECT_EQ(f.host.stored, start);
        return;
    }
    DialogSettings expected = start;
    (*c.stores)(expected);
    // OK stores exactly once, even when nothing was changed.
    EXPECT_EQ(f.host.writes, 1);
    EXPECT_EQ(f.host.stored, expected);
    EXPECT_EQ(f.model.result(), 1);
}

// Read each case from the test's starting point: music off, gamma 140, volume 75, desktop settings
// on. Scroll positions are absolute, so paging up from 75 sends 85. The page move to 105 is cut to
// the slider's end, 100, and counts without an EndTrack after it. Choices of -1 or past the last
// item, such as 4 in a list of four, change nothing.
const SequenceCase kSequences[] = {
    {"NothingChanged", {}, [](DialogSettings&) {}},
    {"ShowFps", {click(id::kShowFps)}, [](DialogSettings& s) { s.showFps = true; }},
    {"ShowFpsTwice", {click(id::kShowFps), click(id::kShowFps)}, [](DialogSettings&) {}},
    {"TogglesEveryBox",
     {click(id::kShowTime), click(id::kExitOnMouseMove), click(id::kEnableMusic), click(id::kEnableSfx),
      click(id::kUseDesktopSettings)},
     [](DialogSettings& s) {
         s.showTime = false;
         s.exitOnMouseMove = true;
         // Music starts off in this test, so its click turns it on, while the effects start on and
         // go off.
         s.music = true;
         s.sfx = false;
         s.useDesktopSettings = false;
     }},
    {"TwelveHourClock", {click(id::kClock12h)}, [](DialogSettings& s) { s.clock24h = false; }},
    {"TwelveThenTwentyFour", {click(id::kClock12h), click(id::kClock24h)}, [](DialogSettings&) {}},
    {"VolumePageUp",
     {scroll(id::kVolumeTrackBar, ScrollCode::PageDown, 85),
      scroll(id::kVolumeTrackBar, ScrollCode::EndTrack, 85)},
     [](DialogSettings& s) { s.musicVolume = 85; }},
    {"VolumePagePastTheEnd",
     {scroll(id::kVolumeTrackBar, ScrollCode::PageDown, 105)},
     [](DialogSettings& s) { s.musicVolume = 100; }},
    {"VolumeArrowKeys",
     {scroll(id::kVolumeTrackBar, ScrollCode::LineDown, 76),
      scroll(id::kVolumeTrackBar, ScrollCode::EndTrack, 76),
      scroll(id::kVolumeTrackBar, ScrollCode::LineDown, 77),
      scroll(id::kVolumeTrackBar, ScrollCode::EndTrack, 77)},
     [](DialogSettings& s) { s.musicVolume = 77; }},
    {"VolumeEndKey",
     {scroll(id::kVolumeTrackBar, ScrollCode::Bottom, 100),
      scroll(id::kVolumeTrackBar, ScrollCode::EndTrack, 100)},
     [](DialogSettings& s) { s.musicVolume = 100; }},
    {"GammaDrag",
     {scroll(id::kGammaTrackBar, ScrollCode::ThumbTrack, 150),
      scroll(id::kGammaTrackBar, ScrollCode::ThumbTrack, 180),
      scroll(id::kGammaTrackBar, ScrollCode::ThumbPosition, 180),
      scroll(id::kGammaTrackBar, ScrollCode::EndTrack, 180)},
     [](DialogSettings& s) { s.gamma = 180; }},
    {"GammaArrowKeys",
     {scroll(id::kGammaTrackBar, ScrollCode::LineUp, 139),
      scroll(id::kGammaTrackBar, ScrollCode::EndTrack, 139)},
     [](DialogSettings& s) { s.gamma = 139; }},
    {"GammaHomeKey",
     {scroll(id::kGammaTrackBar, ScrollCode::Top, 10), scroll(id::kGammaTrackBar, ScrollCode::EndTrack, 10)},
     [](DialogSettings& s) { s.gamma = 10; }},
    {"ScrollOfAnotherControl", {scroll(id::kShowFps, ScrollCode::ThumbTrack, 3)}, [](DialogSettings&) {}},
    {"ModeChoice",
     {click(id::kUseDesktopSettings), choose(id::kVideoModeList, 3)},
     [](DialogSettings& s) {
         // The bit depth is not listed because the chosen mode has the same one as the stored
         // settings.
         s.useDesktopSettings = false;
         s.width = 1024;
         s.height = 768;
     }},
    {"SixteenBitMode",
     {choose(id::kVideoModeList, 0)},
     [](DialogSettings& s) {
         // The mode is taken although desktop settings stay on and the list is greyed; greying is
         // only a matter of the control's state, not a check made on the choice.
         s.width = 640;
         s.height = 480;
         s.bitCount = 16;
     }},
    // Items of the antialiasing list count the offered types: none, 2, 4, 8 samples.
    {"AntialiasingThirdOffered", {choose(id::kAntialiasingList, 2)}, [](DialogSettings& s) { s.fsaa = 4; }},
    {"AntialiasingLastOffered", {choose(id::kAntialiasingList, 3)}, [](DialogSettings& s) { s.fsaa = 8; }},
    {"AntialiasingBackToNone",
     {choose(id::kAntialiasingList, 1), choose(id::kAntialiasingList, 0)},
     [](DialogSettings& s) { s.fsaa = 0; }},
    {"ChoiceWithNoItem",
     {choose(id::kAntialiasingList, -1), choose(id::kVideoModeList, -1)},
     [](DialogSettings&) {}},
    {"ChoicePastTheItems",
     {choose(id::kAntialiasingList, 4), choose(id::kVideoModeList, 9)},
     [](DialogSettings&) {}},
    {"RestoreDefaults",
     {click(id::kShowFps), click(id::kRestoreDefaults)},
     [](DialogSettings& s) { s = ui_test::shippedDefaults(); }},
    {"RestoreDefaultsThenEdit",
     {click(id::kRestoreDefaults), click(id::kEnableSfx)},
     [](DialogSettings& s) {
         // The defaults replace everything, including the stored music and gamma. The click that
         // follows then toggles from there, turning the effects off.
         s = ui_test::shippedDefaults();
         s.sfx = false;
     }},
    {"Cancel",
     {click(id::kShowFps), scroll(id::kGammaTrackBar, ScrollCode::ThumbTrack, 50), click(id::kCancel)},
     std::nullopt},
    {"RestoreDefaultsThenCancel", {click(id::kRestoreDefaults), click(id::kCancel)}, std::nullopt},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(ConfigDialogModel, EventSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigDialogModel, CloseBoxIsCancel) {
    Fixture f;
    f.model.open();
    f.model.click(id::kShowFps);
    EXPECT_EQ(f.model.close(), DialogReaction::Ended);
    // The result is 2 for closing or cancelling and 1 for OK; 0 is kept for a dialog still open.
    EXPECT_EQ(f.model.result(), 2);
    EXPECT_EQ(f.host.writes, 0);
    EXPECT_EQ(f.host.calls.back(), "closeLog");
    // Nothing more is taken once the dialog has ended.
    EXPECT_EQ(f.model.click(id::kOk), DialogReaction::Ended);
    // The late OK is answered with Ended but has no effect, so the discarded change is not written
    // after all.
    EXPECT_EQ(f.host.writes, 0);
}

TEST(ConfigDialogModel, OkWritesThenLogsAndClosesTheLog) {
    // Both outcomes must make the same host calls and end the dialog with 1. Only the log line
    // tells a failed save from a good one.
    for (const bool saves : {true, false}) {
        Fixture f;
        f.host.saves = saves;
        f.model.open();
        // Drops what open() has recorded, so the comparisons below see only the calls and lines of
        // OK.
        f.host.calls.clear();
        f.host.logLines.clear();
        EXPECT_EQ(f.model.click(id::kOk), DialogReaction::Ended);
        EXPECT_EQ(f.host.calls, (std::vector<std::string>{"writeSettings", "writeExtraSettings",
                                                          "commitSettings", "closeLog"}));
        EXPECT_EQ(f.model.result(), 1);
        // A save that failed is never logged as done.
        EXPECT_EQ(f.host.logLines, saves ? std::vector<std::string>{"Write settings to reg complete."}
                                         : std::vector<std::string>{});
    }
}

TEST(ConfigDialogModel, OkInTwoRunsStoresTheSameValues) {
    // Shared by both runs while the model is new each time, so the second dialog opens on what the
    // first one stored. Any value changed by a trip through the controls would show as a
    // difference.
    FakeHost host;
    FakeModes modes;
    std::optional<DialogSettings> first;
    for (int run = 0; run < 2; ++run) {
        ui::ConfigDialogModel model(host, modes, ui_test::shippedTexts());
        model.open();
        model.click(id::kOk);
        if (run == 0) {
            first = host.stored;
        }
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(host.writes, 2);
    EXPECT_EQ(host.stored, first);
}

// Which controls are greyed after a few clicks, from the defaults.
struct GreyingCase {
    const char* name;
    // Clicked in this order, each one toggling what the earlier ones left.
    std::vector<int> clicks;
    // The volume is greyed only when music and effects are both off, the mode list while desktop
    // settings are on, and the clock style while the time is not shown.
    bool volumeEnabled;
    bool modeListEnabled;
    bool clockStyleEnabled;
};

class Greying : public ::testing::TestWithParam<GreyingCase> {};

TEST_P(Greying, FollowsTheSettings) {
    const GreyingCase& c = GetParam();
    Fixture f;
    f.model.open();
    for (int controlId : c.clicks) {
        f.model.click(controlId);
    }
    // The slider and its label must grey together, and so must the two clock styles.
    EXPECT_EQ(f.control(id::kVolumeTrackBar).enabled, c.volumeEnabled);
    EXPECT_EQ(f.control(id::kVolumeLabel).enabled, c.volumeEnabled);
    EXPECT_EQ(f.control(id::kVideoModeList).enabled, c.modeListEnabled);
    EXPECT_EQ(f.control(id::kClock12h).enabled, c.clockStyleEnabled);
    EXPECT_EQ(f.control(id::kClock24h).enabled, c.clockStyleEnabled);
    // The marks always agree with the settings.
    EXPECT_EQ(f.control(id::kEnableMusic).checked, f.model.settings().music);
    EXPECT_EQ(f.control(id::kEnableSfx).checked, f.model.settings().sfx);
    EXPECT_EQ(f.control(id::kShowTime).checked, f.model.settings().showTime);
    EXPECT_EQ(f.control(id::kUseDesktopSettings).checked, f.model.settings().useDesktopSettings);
}

// The last case switches everything off and then restores the defaults. It has to end in the same
// state as the first, which shows that restoring works out the greying again and not just the
// values.
INSTANTIATE_TEST_SUITE_P(
    ConfigDialogModel, Greying,
    ::testing::Values(
        GreyingCase{"Defaults", {}, true, false, true},
        GreyingCase{"MusicOff", {id::kEnableMusic}, true, false, true},
        GreyingCase{"EffectsOff", {id::kEnableSfx}, true, false, true},
        GreyingCase{"BothOff", {id::kEnableMusic, id::kEnableSfx}, false, false, true},
        GreyingCase{
            "BothOffThenMusicOn", {id::kEnableMusic, id::kEnableSfx, id::kEnableMusic}, true, false, true},
        GreyingCase{"OwnMode", {id::kUseDesktopSettings}, true, true, true},
        GreyingCase{"ClockOff", {id::kShowTime}, true, false, false},
        GreyingCase{
            "AllOffThenRestored",
            {id::kEnableMusic, id::kEnableSfx, id::kShowTime, id::kUseDesktopSettings, id::kRestoreDefaults},
            true,
            false,
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigDialogModel, GammaLabelFollowsTheDrag) {
    Fixture f;
    f.model.open();
    const std::vector<std::pair<int, const char*>> drag{{101, "Gammakontrolle: 101%"},
                                                        {157, "Gammakontrolle: 157%"},
                                                        {200, "Gammakontrolle: 200%"},
                                                        {10, "Gammakontrolle: 10%"}};
    // Each drag event changes the label and the setting at once, with no end event needed. The
    // positions include both ends of the slider, 200 and 10.
    for (const auto& [position, label] : drag) {
        f.model.scroll(id::kGammaTrackBar, ScrollCode::ThumbTrack, position);
        EXPECT_EQ(f.control(id::kGammaLabel).text, label);
        EXPECT_EQ(f.model.settings().gamma, position);
    }
    // A line move is taken over once it ends.
    f.model.scroll(id::kGammaTrackBar, ScrollCode::LineDown, 11);
    // The drag left gamma at 10, and the line move to 11 does not change it until EndTrack
    // arrives.
    EXPECT_EQ(f.model.settings().gamma, 10);
    f.model.scroll(id::kGammaTrackBar, ScrollCode::EndTrack, 11);
    EXPECT_EQ(f.model.settings().gamma, 11);
    EXPECT_EQ(f.control(id::kGammaLabel).text, "Gammakontrolle: 11%");
}

TEST(ConfigDialogModel, ValuesBeyondTheSlidersAreShownClampedAndKeptUntilMoved) {
    Fixture f;
    DialogSettings odd = f.host.defaults;
    // Both values lie outside their sliders, which end at 200 for gamma and at 100 for the volume.
    odd.gamma = 255;
    odd.musicVolume = 500;
    f.host.stored = odd;
    f.model.open();
    // Only the slider's position is clamped. The label keeps showing the real value, 255%.
    EXPECT_EQ(f.control(id::kGammaTrackBar).position, 200);
    EXPECT_EQ(f.control(id::kVolumeTrackBar).position, 100);
    EXPECT_EQ(f.control(id::kGammaLabel).text, "Gammakontrolle: 255%");

    // Moving one slider leaves the other's value alone.
    f.model.scroll(id::kVolumeTrackBar, ScrollCode::PageUp, 90);
    f.model.click(id::kOk);
    // The volume was moved and becomes 90; gamma was not touched, so OK stores 255 and not the 200
    // its slider shows.
    DialogSettings expected = odd;
    expected.musicVolume = 90;
    EXPECT_EQ(f.host.stored, expected);
}

TEST(ConfigDialogModel, ModeTheDisplayLacksIsReplacedByTheSelection) {
    Fixture f;
    DialogSettings stored = f.host.defaults;
    stored.width = 1280;
    stored.height = 1024;
    stored.bitCount = 16;
    stored.fsaa = 3;  // not offered
    f.host.stored = stored;
    // With no match for 1280 x 1024 at 16 bits, the selection falls on the fake's current mode,
    // item 1, which is 640 x 480 at 32 bits.
    f.modes.current = 1;
    f.model.open();
    // The settings follow the selection as soon as the dialog opens, without any action by the
    // user, so OK would store the replacement.
    EXPECT_EQ(f.model.settings().width, 640);
    EXPECT_EQ(f.model.settings().height, 480);
    EXPECT_EQ(f.model.settings().bitCount, 32);
    EXPECT_EQ(f.model.settings().fsaa, 0);
    EXPECT_EQ(f.control(id::kVideoModeList).selected, 1);
    EXPECT_EQ(f.control(id::kAntialiasingList).selected, 0);
}

TEST(ConfigDialogModel, RestoreDefaultsReloadsTheControlsWithoutWriting) {
    Fixture f;
    DialogSettings stored = f.host.defaults;
    stored.showTime = false;
    stored.gamma = 30;
    stored.fsaa = 8;
    stored.useDesktopSettings = false;
    f.host.stored = stored;
    f.model.open();
    // Makes sure the stored values really took hold, since the checks after the restore would
    // prove little otherwise: 8 samples is the fourth item, and the clock style is greyed because
    // the time is off.
    ASSERT_EQ(f.control(id::kAntialiasingList).selected, 3);
    ASSERT_FALSE(f.control(id::kClock24h).enabled);
    // Taken before the restore, to tell a list that was filled again from one where only the
    // selection moved.
    const std::uint32_t revision = f.control(id::kAntialiasingList).itemsRevision;
    f.host.calls.clear();

    f.model.click(id::kRestoreDefaults);
    // The stored settings are neither read nor written here; they stay as they were until OK.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"restoreExtraDefaults", "initDialogExtra"}));
    EXPECT_EQ(f.host.writes, 0);
    EXPECT_EQ(f.control(id::kGammaTrackBar).position, 100);
    EXPECT_EQ(f.control(id::kGammaLabel).text, "Gammakontrolle: 100%");
    EXPECT_TRUE(f.control(id::kClock24h).enabled);
    EXPECT_FALSE(f.control(id::kVideoModeList).enabled);
    // The defaults' "no antialiasing" is offered, so the list shows it again.
    EXPECT_EQ(f.control(id::kAntialiasingList).selected, 0);
    EXPECT_NE(f.control(id::kAntialiasingList).itemsRevision, revision);
    // The video modes must agree with the list, not still hold the 8 samples the dialog opened
    // with.
    EXPECT_EQ(f.modes.multiSample, 0);
}

TEST(ConfigDialogModel, CommandsItDoesNotKnowGoToTheSaversHook) {
    Fixture f;
    f.model.open();
    EXPECT_EQ(f.model.click(1112), DialogReaction::None);
    EXPECT_EQ(f.model.click(id::kAbout), DialogReaction::ShowAbout);
    // An unknown control gives no reaction, but its id is passed on. The about button is handled
    // by the model itself, so its id must not turn up here.
    EXPECT_EQ(f.host.extraCommands, std::vector<int>{1112});
}

TEST(AboutBox, SevenLinesFromTheCreditText) {
    const ui::AboutBoxTexts about = ui::aboutBoxTexts(ui_test::shippedTexts());
    EXPECT_EQ(about.caption,
              "\xDC"
              "ber");
    EXPECT_EQ(about.okText, "OK");
    EXPECT_EQ(about.lines[0], "Gravemoor 3D Screensaver");
    EXPECT_EQ(about.lines[4], "");
    EXPECT_FALSE(about.lines[6].empty());

    media::TextTable table;
    // A key stands between # signs on its own line and its text is on the next. In that text %
    // ends a line, so x%y%%z gives x, y, an empty line and z, and the rest of the seven stay
    // empty.
    const std::string text = "#about_window_text#\r\nx%y%%z\r\n#ok#\r\n";
    table.load(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const ui::AboutBoxTexts short_ = ui::aboutBoxTexts(table);
    EXPECT_EQ(short_.lines, (std::array<std::string, 7>{"x", "y", "", "z", "", "", ""}));
    EXPECT_EQ(short_.okText, "");  // the last line of a table is no key

    // Nine parts for seven lines: the last line is 7, and 8 and 9 are dropped. Loading into the
    // same table also has to replace the text from before.
    const std::string longText = "#about_window_text#\r\n1%2%3%4%5%6%7%8%9\r\n";
    table.load(reinterpret_cast<const std::uint8_t*>(longText.data()), longText.size());
    EXPECT_EQ(ui::aboutBoxTexts(table).lines[6], "7");
}

}  // namespace
