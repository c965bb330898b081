/*
 * Shows the About box in a GTK main loop of its own and returns how it ended. runAboutBox() builds
 * the window, connects the handlers and waits; OK, Escape, the close box and a termination signal
 * go through finish(), which records the answer and ends the loop. The state they share lives on
 * the stack of runAboutBox(), so the timer is removed and the window destroyed before it returns.
 */
#include "ui/gtk_about_box.hpp"

#include "media/resources.hpp"
#include "media/text_table.hpp"
#include "platform/termination_signal.hpp"
#include "ui/gtk_picture.hpp"

namespace ui {
namespace {

struct AboutState {
    GtkWidget* window = nullptr;
    int result = 0;
    bool running = false;
};

// The first answer counts and later ones are ignored. The loop is quit only while this box runs
// it, because gtk_main_quit() ends the innermost loop, which could otherwise be the owner's.
void finish(AboutState& state, int result) {
    if (state.result != 0) {
        return;
    }
    state.result = result;
    if (state.running) {
        gtk_main_quit();
    }
}

void onOk(GtkButton*, gpointer data) {
    finish(*static_cast<AboutState*>(data), kAboutOk);
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    finish(*static_cast<AboutState*>(data), kAboutCancel);
    // TRUE keeps GTK from destroying the window itself; runAboutBox() does that after the loop.
    return TRUE;
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (event->keyval == GDK_KEY_Escape) {
        finish(*static_cast<AboutState*>(data), kAboutCancel);
        return TRUE;
    }
    // Other keys go on to GTK, so Tab and Enter keep their usual effect.
    return FALSE;
}

gboolean onTerminationCheck(gpointer data) {
    if (platform::terminationRequested()) {
        finish(*static_cast<AboutState*>(data), kAboutCancel);
    }
    // The timer stays installed even after an answer, because runAboutBox() removes it by its id.
    return G_SOURCE_CONTINUE;
}

}  // namespace

int runAboutBox(GtkWindow* owner, const AboutBoxTexts& texts) {
    AboutState state;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    state.window = window;
    gtk_window_set_title(GTK_WINDOW(window), media::windows1252ToUtf8(texts.caption).c_str());
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
    if (owner != nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(window), owner);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    }
    gtk_container_set_border_width(GTK_CONTAINER(window), 12);

    // A group box around the credit lines on the left and the emblem with OK on the right.
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(window), frame);
    GtkWidget* grid = gtk_grid_new();
    gtk_container_set_border_width(GTK_CONTAINER(grid), 10);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 16);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 2);
    gtk_container_add(GTK_CONTAINER(frame), grid);

    const int lineCount = static_cast<int>(texts.lines.size());
    for (int i = 0; i < lineCount; ++i) {
        GtkWidget* line =
            gtk_label_new(media::windows1252ToUtf8(texts.lines[static_cast<std::size_t>(i)]).c_str());
        gtk_label_set_xalign(GTK_LABEL(line), 0.0f);
        gtk_widget_set_hexpand(line, TRUE);
        gtk_grid_attach(GTK_GRID(grid), line, 0, i, 1, 1);
    }
    GtkWidget* emblem = pictureFromBitmapResource(media::resource_id::kAboutPicture);
    gtk_widget_set_valign(emblem, GTK_ALIGN_START);
    // The emblem takes rows 0 to 4 and OK rows 5 and 6, together the height of the seven credit
    // lines.
    gtk_grid_attach(GTK_GRID(grid), emblem, 1, 0, 1, 5);

    GtkWidget* ok = gtk_button_new_with_label(media::windows1252ToUtf8(texts.okText).c_str());
    gtk_widget_set_valign(ok, GTK_ALIGN_END);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_grid_attach(GTK_GRID(grid), ok, 1, 5, 1, 2);
    gtk_window_set_default(GTK_WINDOW(window), ok);

    g_signal_connect(ok, "clicked", G_CALLBACK(onOk), &state);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), &state);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), &state);

    gtk_widget_show_all(window);
    gtk_widget_grab_focus(ok);
    // An answer given before the loop started could not quit it, so the loop is not entered then.
    if (state.result == 0) {
        state.running = true;
        const guint watch = g_timeout_add(kTerminationCheckMs, onTerminationCheck, &state);
        gtk_main();
        g_source_remove(watch);
        state.running = false;
    }
    gtk_widget_destroy(window);
    return state.result;
}

}  // namespace ui
