#pragma once

#include "ui/config_dialog_model.hpp"

namespace ui {

// What runConfigDialog answers when no display can be reached.
inline constexpr int kNoDisplay = -1;

// Opens `model` and shows it as a modal GTK window until OK or Cancel ends it: 1 after OK, 2
// after Cancel. Without a display the model is not opened and the answer is kNoDisplay.
int runConfigDialog(ConfigDialogModel& model);

}  // namespace ui
