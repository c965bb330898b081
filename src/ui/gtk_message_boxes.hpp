#pragma once

#include <gtk/gtk.h>

#include "platform/message_box.hpp"

namespace ui {

// The message boxes of every mode that has a desktop to show them on: GTK message dialogs, over
// the configuration dialog while it is open. A box ends when it is dismissed or when a termination
// signal arrives, so a session's SIGTERM never waits on a box nobody reads. Without a display the
// box goes to standard error.
class GtkMessageBoxes final : public platform::MessageBoxSink {
  public:
    void show(std::string_view text, std::string_view caption, platform::MessageBoxIcon icon,
              SDL_Window* owner) override;
};

// The window boxes stand over (transient for) from now on; null: none.
void setMessageBoxOwner(GtkWindow* owner);
// True while a box is shown: an enclosing loop must then leave the termination to the box.
bool messageBoxOpen();

}  // namespace ui
