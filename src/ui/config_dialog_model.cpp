/*
 * Holds the rules of the configuration dialog as a chain from event to setting to control. open()
 * reads the settings from the host, fits them to a display mode and fills the control table; after
 * that scroll(), click() and choose() change settings_ and bring the affected controls into line.
 * settings_ goes back to the host only on OK. end() sets result_, and from then on events change
 * nothing until open() clears it.
 */
#include "ui/config_dialog_model.hpp"

#include <array>
#include <cstddef>

#include "ui/control_ids.hpp"

namespace ui {
namespace {

namespace id = control_id;

// The constructor reads the id and kind of a row, setControlsFromSettings() its text key. The
// gamma label and the About button have a null key because their texts are put together in code.
struct ControlDef {
    int id;
    ControlKind kind;
    const char* textKey;  // null: the control shows no text of the table
};

// The template's controls in its order.
constexpr std::array<ControlDef, 23> kControls{{
    {id::kVideoModeGroup, ControlKind::GroupBox, "video_mode_selection"},
    {id::kVideoModeList, ControlKind::DropDownList, nullptr},
    {id::kUseDesktopSettings, ControlKind::CheckBox, "use_desktop_settings"},
    {id::kSoundGroup, ControlKind::GroupBox, "sound_control"},
    {id::kVolumeLabel, ControlKind::Label, "master_volume:"},
    {id::kVolumeTrackBar, ControlKind::TrackBar, nullptr},
    {id::kEnableMusic, ControlKind::CheckBox, "enable_music"},
    {id::kEnableSfx, ControlKind::CheckBox, "enable_sfx"},
    {id::kGraphicsGroup, ControlKind::GroupBox, "graphics"},
    {id::kGammaLabel, ControlKind::Label, nullptr},
    {id::kGammaTrackBar, ControlKind::TrackBar, nullptr},
    {id::kAntialiasingLabel, ControlKind::Label, "fullscreen_antialiasing"},
    {id::kAntialiasingList, ControlKind::DropDownList, nullptr},
    {id::kMiscGroup, ControlKind::GroupBox, "misc_options"},
    {id::kShowFps, ControlKind::CheckBox, "show_fps"},
    {id::kShowTime, ControlKind::CheckBox, "show_time"},
    {id::kClock12h, ControlKind::RadioButton, "12h_style"},
    {id::kClock24h, ControlKind::RadioButton, "24h_style"},
    {id::kExitOnMouseMove, ControlKind::CheckBox, "exit_on_mouse_move"},
    {id::kAbout, ControlKind::PushButton, nullptr},
    {id::kRestoreDefaults, ControlKind::PushButton, "restore_defaults"},
    {id::kOk, ControlKind::PushButton, "ok"},
    {id::kCancel, ControlKind::PushButton, "cancel"},
}};

// Kept out of the table because this text carries the current value and is built anew by
// setGammaLabel().
constexpr const char* kGammaKey = "gamma_control:";
// Both names must be in the field table, as the returned pointers are dereferenced right at
// start-up. The fields supply the ranges of the two sliders.
const media::SettingField& kVolumeField = *media::settingField("MusicVolume");
const media::SettingField& kGammaField = *media::settingField("GmCntrl");
constexpr int kVolumePage = 10;
constexpr int kGammaPage = 1;

// The moves after which a track bar's position is taken over. Line moves and jumps to an end
// arrive here through the EndTrack that closes them.
bool readsPosition(ScrollCode code) {
    switch (code) {
        case ScrollCode::ThumbTrack:
        case ScrollCode::PageDown:
        case ScrollCode::PageUp:
        case ScrollCode::ThumbPosition:
        case ScrollCode::EndTrack:
            return true;
        // Line moves, Top and Bottom end here: the control moves, but the setting waits for
        // EndTrack.
        default:
            return false;
    }
}

}  // namespace

// Gives every control a default state; texts and values wait for open(). Controls are added
// nowhere else, which keeps references into the table valid. The host, mode source and text table
// are held by reference and must outlive the model.
ConfigDialogModel::ConfigDialogModel(DialogHost& host, VideoModeSource& modes, const media::TextTable& texts)
    : host_(host), modes_(modes), texts_(texts) {
    for (const ControlDef& def : kControls) {
        controls_.add(def.id, def.kind);
    }
}

// Must run before a view is built, since the caption, texts and list items are filled here.
// Clearing result_ lets a model that has ended take events again.
void ConfigDialogModel::open() {
    result_ = 0;
    caption_ = texts_.lookupText("screensaver_configuration");

    settings_ = host_.readSettings();
    // The extra defaults go in before the stored extras are read, so reading has the last word.
    host_.restoreExtraDefaults();
    host_.readExtraSettings();
    host_.writeLog("Read settings from reg complete.");

    chooseDisplayMode();
    host_.writeLog("Video mode controls init complete.");

    // The hook runs before the dialog sets its own controls, so where both set the same state the
    // settings win.
    host_.initDialogExtra(controls_);
    host_.writeLog("Dialog controls init complete.");

    setControlsFromSettings();
    host_.writeLog("Def Dialog controls init complete.");
    host_.writeLog("Create Config Window complete.");
}

// Asks the mode source for the mode in settings_, then writes back what it really selected, so the
// dialog shows and stores that mode and not the wish.
void ConfigDialogModel::chooseDisplayMode() {
    modes_.selectMode(settings_.width, settings_.height, settings_.bitCount, settings_.fsaa);
    takeSelection();
    settings_.fsaa = modes_.selected().samples;
    // The fillers write straight into the two controls of the table.
    ListFiller antialiasing(controls_.at(id::kAntialiasingList));
    ListFiller videoModes(controls_.at(id::kVideoModeList));
    modes_.fillModeLists(antialiasing, videoModes);
}

// Leaves out the sample type, which chooseDisplayMode() and choose() store on their own.
void ConfigDialogModel::takeSelection() {
    const ModeSelection selection = modes_.selected();
    settings_.width = selection.width;
    settings_.height = selection.height;
    settings_.bitCount = selection.bitCount;
}

// Runs at opening and again after Restore defaults, so it has to clear marks and disable controls
// as well as set and enable them.
void ConfigDialogModel::setControlsFromSettings() {
    for (const ControlDef& def : kControls) {
        if (def.textKey != nullptr) {
            controls_.setText(def.id, texts_.lookupText(def.textKey));
        }
    }
    controls_.setText(id::kAbout, texts_.lookupText("about") + "...");

    controls_.setChecked(id::kShowFps, settings_.showFps);
    controls_.setChecked(id::kShowTime, settings_.showTime);
    controls_.setChecked(id::kExitOnMouseMove, settings_.exitOnMouseMove);
    controls_.setChecked(id::kClock24h, settings_.clock24h);
    controls_.setChecked(id::kClock12h, !settings_.clock24h);
    enableClockStyle();

    // The range comes before the position, because setPosition() clamps to the range in force.
    // With the initial 0 to 100, a value of 150 would be cut to 100 even if the new range reached
    // 200.
    controls_.setRange(id::kGammaTrackBar, kGammaField.min, kGammaField.max);
    controls_.setPosition(id::kGammaTrackBar, settings_.gamma);
    controls_.setPageSize(id::kGammaTrackBar, kGammaPage);
    setGammaLabel();

    controls_.setChecked(id::kEnableSfx, settings_.sfx);
    controls_.setChecked(id::kEnableMusic, settings_.music);
    controls_.setChecked(id::kUseDesktopSettings, settings_.useDesktopSettings);
    controls_.setEnabled(id::kVideoModeList, !settings_.useDesktopSettings);

    controls_.setRange(id::kVolumeTrackBar, kVolumeField.min, kVolumeField.max);
    controls_.setPosition(id::kVolumeTrackBar, settings_.musicVolume);
    controls_.setPageSize(id::kVolumeTrackBar, kVolumePage);
    enableVolume();
}

// One slider serves both kinds of sound, so it is disabled only when music and sfx are both off.
void ConfigDialogModel::enableVolume() {
    const bool anySound = settings_.music || settings_.sfx;
    controls_.setEnabled(id::kVolumeTrackBar, anySound);
    controls_.setEnabled(id::kVolumeLabel, anySound);
}

// The style matters only while the time is shown; the chosen one is kept while its buttons are
// disabled.
void ConfigDialogModel::enableClockStyle() {
    controls_.setEnabled(id::kClock24h, settings_.showTime);
    controls_.setEnabled(id::kClock12h, settings_.showTime);
}

void ConfigDialogModel::setGammaLabel() {
    controls_.setText(id::kGammaLabel, texts_.labelWithPercent(kGammaKey, settings_.gamma));
}

// The control moves at once, clamped to its range, while the setting follows only for the codes
// readsPosition() accepts. For an arrow key from 40 to 41, LineDown moves the control to 41 and
// the EndTrack after it stores 41.
DialogReaction ConfigDialogModel::scroll(int trackBarId, ScrollCode code, int position) {
    if (result_ != 0 || (trackBarId != id::kVolumeTrackBar && trackBarId != id::kGammaTrackBar)) {
        return DialogReaction::None;
    }
    controls_.setPosition(trackBarId, position);
    if (!readsPosition(code)) {
        return DialogReaction::None;
    }
    // Each slider gives only its own value: one the user did not touch keeps what was read, even
    // beyond the slider's range. The volume follows line moves too, so what the arrow keys show
    // is what OK stores.
    if (trackBarId == id::kVolumeTrackBar) {
        settings_.musicVolume = controls_.at(id::kVolumeTrackBar).position;
    } else {
        // Gamma is held in a single byte, so only the low eight bits of the position are kept.
        settings_.gamma = static_cast<std::uint8_t>(controls_.at(id::kGammaTrackBar).position & 0xFF);
        setGammaLabel();
    }
    return DialogReaction::None;
}

DialogReaction ConfigDialogModel::click(int controlId) {
    // After the end a late event only hears Ended again, so the settings cannot be written twice.
    if (result_ != 0) {
        return DialogReaction::Ended;
    }
    switch (controlId) {
        case id::kShowFps:
            settings_.showFps = !settings_.showFps;
            controls_.setChecked(id::kShowFps, settings_.showFps);
            break;
        case id::kShowTime:
            settings_.showTime = !settings_.showTime;
            controls_.setChecked(id::kShowTime, settings_.showTime);
            enableClockStyle();
            break;
        case id::kClock24h:
        case id::kClock12h:
            // A radio click sets a value instead of flipping it, so clicking the chosen button
            // again changes nothing.
            settings_.clock24h = controlId == id::kClock24h;
            controls_.setChecked(id::kClock24h, settings_.clock24h);
            controls_.setChecked(id::kClock12h, !settings_.clock24h);
            break;
        case id::kExitOnMouseMove:
            settings_.exitOnMouseMove = !settings_.exitOnMouseMove;
            controls_.setChecked(id::kExitOnMouseMove, settings_.exitOnMouseMove);
            break;
        case id::kEnableSfx:
            settings_.sfx = !settings_.sfx;
            controls_.setChecked(id::kEnableSfx, settings_.sfx);
            enableVolume();
            break;
        case id::kEnableMusic:
            settings_.music = !settings_.music;
            controls_.setChecked(id::kEnableMusic, settings_.music);
            enableVolume();
            break;
        case id::kUseDesktopSettings:
            settings_.useDesktopSettings = !settings_.useDesktopSettings;
            controls_.setChecked(id::kUseDesktopSettings, settings_.useDesktopSettings);
            controls_.setEnabled(id::kVideoModeList, !settings_.useDesktopSettings);
            break;
        case id::kAbout:
            return DialogReaction::ShowAbout;
        case id::kRestoreDefaults:
            // The same steps as in open(), but from the shipped defaults. settings_ must be
            // replaced before chooseDisplayMode() picks a mode from it.
            host_.restoreExtraDefaults();
            settings_ = host_.defaultSettings();
            chooseDisplayMode();
            host_.initDialogExtra(controls_);
            setControlsFromSettings();
            break;
        case id::kOk:
            host_.writeSettings(settings_);
            host_.writeExtraSettings();
            // Both parts must be written before the commit. A failed commit skips only the log
            // line; the dialog still ends with 1.
            if (host_.commitSettings()) {
                host_.writeLog("Write settings to reg complete.");
            }
            return end(1);
        case id::kCancel:
            return end(2);
        default:
            host_.dialogCommandExtra(controls_, controlId);
            break;
    }
    return DialogReaction::None;
}

DialogReaction ConfigDialogModel::choose(int listId, int itemIndex) {
    if (result_ != 0) {
        return DialogReaction::Ended;
    }
    ControlState* list = controls_.find(listId);
    if (list == nullptr || list->kind != ControlKind::DropDownList || itemIndex < 0 ||
        static_cast<std::size_t>(itemIndex) >= list->items.size()) {
        return DialogReaction::None;
    }
    list->selected = itemIndex;
    // The row is only a place in the list; the item's data is what stands for the mode or sample
    // type.
    const std::int32_t data = list->items[static_cast<std::size_t>(itemIndex)].data;

    if (listId == id::kVideoModeList) {
        // Picking the current mode again is not passed on, which spares the source a new
        // selection.
        if (data >= 0 && data < modes_.modeCount() && data != modes_.currentMode()) {
            modes_.setCurrentMode(data);
        }
        takeSelection();
    } else if (listId == id::kAntialiasingList) {
        // The item's number counts the offered types: item n is the n-th set flag.
        const std::array<bool, kSampleTypeCount> flags = modes_.sampleFlags();
        std::int32_t seen = 0;
        for (int i = 0; i < kSampleTypeCount; ++i) {
            if (!flags[static_cast<std::size_t>(i)]) {
                continue;
            }
            // With flags set at 0, 2 and 4, data 1 matches at i = 2: index 0 raises `seen` to 1,
            // index 1 is skipped, and sampleTypeAt(2) is taken. Data beyond the set flags leaves
            // the setting alone.
            if (seen++ == data) {
                modes_.setMultiSample(sampleTypeAt(i));
                settings_.fsaa = sampleTypeAt(i);
                break;
            }
        }
    }
    return DialogReaction::None;
}

// The log closes here, so a last line has to be written before this call.
DialogReaction ConfigDialogModel::end(int result) {
    host_.closeLog();
    result_ = result;
    return DialogReaction::Ended;
}

}  // namespace ui
