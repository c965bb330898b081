#pragma once

#include <gtk/gtk.h>

#include "ui/about_box_model.hpp"

namespace ui {

// How often a running dialog looks for a termination signal.
inline constexpr guint kTerminationCheckMs = 50;

// Shows the About box modally over `owner`; 1 after OK, 2 after Escape or the close box.
int runAboutBox(GtkWindow* owner, const AboutBoxTexts& texts);

}  // namespace ui
