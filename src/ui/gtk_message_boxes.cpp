/*
 * Shows a message as a GTK dialog and waits in a nested main loop until it is dismissed or a
 * termination signal arrives; where no dialog can be shown, the message goes to standard error.
 * show() keeps the state of its box on the stack and hands it to a response handler and a timer,
 * which both end the loop through finish(). The owner window and the open flag are shared with the
 * configuration dialog's loop.
 */
#include "ui/gtk_message_boxes.hpp"

#include <cstdlib>
#include <string>

#include "platform/termination_signal.hpp"
#include "ui/gtk_about_box.hpp"

namespace ui {
namespace {

GtkWindow* boxOwner = nullptr;
bool boxOpen = false;

// An empty variable counts as unset: DISPLAY set to "" with no WAYLAND_DISPLAY gives false.
bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

GtkMessageType messageType(platform::MessageBoxIcon icon) {
    switch (icon) {
        case platform::MessageBoxIcon::Error:
            return GTK_MESSAGE_ERROR;
        case platform::MessageBoxIcon::Warning:
            return GTK_MESSAGE_WARNING;
        case platform::MessageBoxIcon::None:
            break;
    }
    return GTK_MESSAGE_OTHER;
}

// GTK takes UTF-8 only; a stray byte must not cost the whole text.
std::string validUtf8(std::string_view text) {
    gchar* made = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(made);
    g_free(made);
    return out;
}

struct BoxState {
    bool running = false;
    bool done = false;
};

// Both the response handler and the timer may get here; done makes sure that gtk_main_quit() is
// called once, as a second call could end the enclosing dialog's loop.
void finish(BoxState& state) {
    if (!state.done) {
        state.done = true;
        if (state.running) {
            gtk_main_quit();
        }
    }
}

// The response is not looked at: OK, Escape and the close box all just end the box.
void onResponse(GtkDialog*, gint, gpointer data) {
    finish(*static_cast<BoxState*>(data));
}

gboolean onTerminationCheck(gpointer data) {
    if (platform::terminationRequested()) {
        finish(*static_cast<BoxState*>(data));
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void setMessageBoxOwner(GtkWindow* owner) {
    boxOwner = owner;
}

bool messageBoxOpen() {
    return boxOpen;
}

void GtkMessageBoxes::show(std::string_view text, std::string_view caption, platform::MessageBoxIcon icon,
                           SDL_Window* owner) {
    // Once the process is asked to end, nobody is there to read a box.
    if (platform::terminationRequested() || !haveDisplay() || !gtk_init_check(nullptr, nullptr)) {
        platform::StandardErrorMessageBoxes().show(text, caption, icon, owner);
        return;
    }
    // The text goes through "%s", so a percent sign in it is not read as a format.
    GtkWidget* box = gtk_message_dialog_new(
        boxOwner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        messageType(icon), GTK_BUTTONS_OK, "%s", validUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), validUtf8(caption).c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (boxOwner != nullptr) {
        gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        // Over a full-screen saver window, which is no GTK window to stand on.
        gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
        gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    }
    BoxState state;
    g_signal_connect(box, "response", G_CALLBACK(onResponse), &state);
    gtk_widget_show_all(box);
    boxOpen = true;
    state.running = true;
    const guint watch = g_timeout_add(kTerminationCheckMs, onTerminationCheck, &state);
    gtk_main();
    // The timer points at the local state, so it must be gone before show() returns.
    g_source_remove(watch);
    state.running = false;
    boxOpen = false;
    gtk_widget_destroy(box);
    // Let the box go from the screen before the process moves on.
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
}

}  // namespace ui
