#pragma once

#include <string>

#include "media/text_table.hpp"
#include "ui/control_table.hpp"
#include "ui/dialog_host.hpp"
#include "ui/dialog_settings.hpp"
#include "ui/track_bar_scroll.hpp"
#include "ui/video_mode_source.hpp"

namespace ui {

// What a view must do after the model has taken an event.
enum class DialogReaction {
    None,       // show the controls' new state
    ShowAbout,  // open the About box over the dialog
    Ended,      // the dialog is over: close it; `result` says how
};

// The configuration dialog without a toolkit: the settings being edited, the state of every
// control and the rules that tie them together. A view shows `controls()` and hands the user's
// actions back as events.
class ConfigDialogModel {
  public:
    ConfigDialogModel(DialogHost& host, VideoModeSource& modes, const media::TextTable& texts);

    // Reads the settings, chooses the display mode and fills the controls.
    void open();

    // A track bar moved to `position` (the toolkit's new value; it is clamped to the range).
    DialogReaction scroll(int trackBarId, ScrollCode code, int position);
    // A button was clicked. Check boxes and radio buttons have flipped their mark themselves by
    // then; the model sets it again from the setting, so the two always agree.
    DialogReaction click(int controlId);
    // The choice in a drop-down list was made final; -1 when no item is selected.
    DialogReaction choose(int listId, int itemIndex);
    // The window's close box or Escape: the same as Cancel.
    DialogReaction close() { return click(2); }

    const ControlTable& controls() const { return controls_; }
    const DialogSettings& settings() const { return settings_; }
    const std::string& caption() const { return caption_; }
    const media::TextTable& texts() const { return texts_; }
    // 0 while open, 1 after OK, 2 after Cancel.
    int result() const { return result_; }

  private:
    void chooseDisplayMode();
    void setControlsFromSettings();
    void takeSelection();
    void enableVolume();
    void enableClockStyle();
    void setGammaLabel();
    DialogReaction end(int result);

    DialogHost& host_;
    VideoModeSource& modes_;
    const media::TextTable& texts_;
    ControlTable controls_;
    DialogSettings settings_;
    std::string caption_;
    int result_ = 0;
};

}  // namespace ui
