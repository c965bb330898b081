#pragma once

#include "media/settings_record.hpp"

namespace ui {

// The user's choices while the dialog edits them: the settings record itself. Values are held as
// read: one beyond a slider's range stays as it is until the user moves that slider.
using DialogSettings = media::SettingsRecord;

}  // namespace ui
