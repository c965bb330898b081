/*
 * Shows the configuration dialog as a GTK window driven by a model that holds the control states.
 * The window is built once from small factory functions that file their widgets under control ids.
 * A user signal travels through a Binding to the model, whose reaction decides whether to redraw,
 * show the About box or end the main loop. After an ordinary reaction the model's states are
 * copied back into the widgets, so what the model decides is what the user sees. The model is
 * opened before the window is built, and the window is gone by the time the result is returned.
 */
#include "ui/gtk_config_dialog.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/resources.hpp"
#include "media/text_table.hpp"
#include "platform/termination_signal.hpp"
#include "ui/control_ids.hpp"
#include "ui/gtk_about_box.hpp"
#include "ui/gtk_message_boxes.hpp"
#include "ui/gtk_picture.hpp"

namespace ui {
namespace {

namespace id = control_id;

class ConfigDialogView;

// What a signal handler needs to know: the view and the control the signal came from.
struct Binding {
    ConfigDialogView* view;
    int controlId;
};

// Owns the window and, through it, the widgets; the model is borrowed and must outlive the view.
// The order of use is build() once, then run() once, as run() destroys the window.
class ConfigDialogView {
  public:
    explicit ConfigDialogView(ConfigDialogModel& model) : model_(model) {}
    ConfigDialogView(const ConfigDialogView&) = delete;
    ConfigDialogView& operator=(const ConfigDialogView&) = delete;
    // The window goes before the members do, so the bindings its handlers point at outlive it.
    // After run() window_ is null and nothing is left to destroy.
    ~ConfigDialogView() {
        if (window_ != nullptr) {
            gtk_widget_destroy(window_);
        }
    }

    void build();
    int run();

  private:
    GtkWidget* frame(int controlId, GtkWidget* content);
    GtkWidget* label(int controlId);
    GtkWidget* checkBox(int controlId);
    GtkWidget* radioButton(int controlId, GtkWidget* groupWith);
    GtkWidget* trackBar(int controlId, int width);
    GtkWidget* dropDownList(int controlId);
    GtkWidget* pushButton(int controlId);
    void remember(int controlId, GtkWidget* widget);
    Binding* bind(int controlId);
    void connect(GtkWidget* widget, const char* signal, GCallback handler, int controlId);

    // Shows the model's control states. The handlers stay blocked meanwhile: setting a toggle or
    // a list emits the same signal as the user does, and the model would take it as a click.
    void sync();
    void react(DialogReaction reaction);

    static void onToggled(GtkToggleButton* button, gpointer data);
    static void onRadioToggled(GtkToggleButton* button, gpointer data);
    static void onClicked(GtkButton* button, gpointer data);
    static void onListChanged(GtkComboBox* list, gpointer data);
    static gboolean onChangeValue(GtkRange* range, GtkScrollType type, gdouble value, gpointer data);
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer data);
    static gboolean onTerminationCheck(gpointer data);

    ConfigDialogModel& model_;
    GtkWidget* window_ = nullptr;
    // The widgets by control id, not owned: destroying the window ends them, and the pointers are
    // dead afterwards.
    std::map<int, GtkWidget*> widgets_;
    std::map<int, std::string> shownTexts_;
    std::map<int, std::uint32_t> shownRevisions_;
    // Held by pointer so that a binding keeps its address when the vector grows; GTK keeps the raw
    // pointer as handler data.
    std::vector<std::unique_ptr<Binding>> bindings_;
    // The control signals sync() blocks. The window's own delete-event and key-press-event
    // handlers are not among them, as setting control states does not raise those.
    std::vector<std::pair<GtkWidget*, gulong>> handlers_;
    // True only while this dialog's gtk_main() is to go on; react() clears it on the first Ended
    // so that the loop is quit once.
    bool running_ = false;
    bool aboutOpen_ = false;
};

void ConfigDialogView::remember(int controlId, GtkWidget* widget) {
    widgets_[controlId] = widget;
}

Binding* ConfigDialogView::bind(int controlId) {
    bindings_.push_back(std::make_unique<Binding>(Binding{this, controlId}));
    return bindings_.back().get();
}

// Keeps the handler id next to the widget, since g_signal_handler_block() needs both. A toggle or
// list signal connected without this would reach the model as a user action whenever sync()
// changes the widget.
void ConfigDialogView::connect(GtkWidget* widget, const char* signal, GCallback handler, int controlId) {
    handlers_.emplace_back(widget, g_signal_connect(widget, signal, handler, bind(controlId)));
}

GtkWidget* ConfigDialogView::frame(int controlId, GtkWidget* content) {
    GtkWidget* f = gtk_frame_new(nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(content), 6);
    gtk_container_add(GTK_CONTAINER(f), content);
    remember(controlId, f);
    return f;
}

GtkWidget* ConfigDialogView::label(int controlId) {
    GtkWidget* l = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
    remember(controlId, l);
    return l;
}

GtkWidget* ConfigDialogView::checkBox(int controlId) {
    GtkWidget* b = gtk_check_button_new();
    remember(controlId, b);
    connect(b, "toggled", G_CALLBACK(onToggled), controlId);
    return b;
}

// A null groupWith starts a new group; a button already made brings the new one into its group,
// and GTK then keeps a single one of them marked.
GtkWidget* ConfigDialogView::radioButton(int controlId, GtkWidget* groupWith) {
    GtkWidget* b = groupWith == nullptr ? gtk_radio_button_new(nullptr)
                                        : gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(groupWith));
    gtk_widget_set_margin_start(b, 18);
    remember(controlId, b);
    connect(b, "toggled", G_CALLBACK(onRadioToggled), controlId);
    return b;
}

// The range of 0 to 100, the step and the page are placeholders until sync() puts in the model's
// values. Zero digits and rounding keep the slider on whole numbers, as the model's positions are
// ints.
GtkWidget* ConfigDialogView::trackBar(int controlId, int width) {
    // The page step is the adjustment's page increment; its page size stays 0, or the thumb
    // could never reach the top of the range.
    GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 100, 1, 10, 0);
    GtkWidget* s = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
    gtk_scale_set_draw_value(GTK_SCALE(s), FALSE);
    gtk_scale_set_digits(GTK_SCALE(s), 0);
    gtk_range_set_round_digits(GTK_RANGE(s), 0);
    gtk_widget_set_size_request(s, width, -1);
    gtk_widget_set_hexpand(s, TRUE);
    remember(controlId, s);
    connect(s, "change-value", G_CALLBACK(onChangeValue), controlId);
    return s;
}

GtkWidget* ConfigDialogView::dropDownList(int controlId) {
    GtkWidget* c = gtk_combo_box_text_new();
    remember(controlId, c);
    connect(c, "changed", G_CALLBACK(onListChanged), controlId);
    return c;
}

GtkWidget* ConfigDialogView::pushButton(int controlId) {
    GtkWidget* b = gtk_button_new_with_label("");
    remember(controlId, b);
    connect(b, "clicked", G_CALLBACK(onClicked), controlId);
    return b;
}

// Lays out the window and leaves texts, ranges, items and marks to the final sync(). The caption
// and the control states come from the model, which runConfigDialog() has opened by then.
void ConfigDialogView::build() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, media::windows1252ToUtf8(model_.caption()).c_str());
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // The window takes its own reference to the icon, so ours is dropped at once; without the
    // resource the step is skipped.
    if (GdkPixbuf* icon = pixbufFromBitmapResource(media::resource_id::kIcon)) {
        gtk_window_set_icon(window, icon);
        g_object_unref(icon);
    }
    gtk_container_set_border_width(GTK_CONTAINER(window_), 10);

    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_add(GTK_CONTAINER(window_), rows);

    // Top: the video mode and sound groups, and the picture beside them.
    GtkWidget* top = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_pack_start(GTK_BOX(rows), top, FALSE, FALSE, 0);
    GtkWidget* left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_pack_start(GTK_BOX(top), left, TRUE, TRUE, 0);

    GtkWidget* video = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_box_pack_start(GTK_BOX(video), dropDownList(id::kVideoModeList), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(video), checkBox(id::kUseDesktopSettings), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(left), frame(id::kVideoModeGroup, video), FALSE, FALSE, 0);

    GtkWidget* sound = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(sound), 4);
    gtk_grid_set_column_spacing(GTK_GRID(sound), 8);
    gtk_grid_attach(GTK_GRID(sound), label(id::kVolumeLabel), 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(sound), trackBar(id::kVolumeTrackBar, 180), 1, 0, 1, 1);
    GtkWidget* switches = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_pack_start(GTK_BOX(switches), checkBox(id::kEnableMusic), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(switches), checkBox(id::kEnableSfx), FALSE, FALSE, 0);
    gtk_grid_attach(GTK_GRID(sound), switches, 0, 1, 2, 1);
    gtk_box_pack_start(GTK_BOX(left), frame(id::kSoundGroup, sound), TRUE, TRUE, 0);

    GtkWidget* picture = pictureFromBitmapResource(media::resource_id::kDialogPicture);
    gtk_widget_set_valign(picture, GTK_ALIGN_START);
    gtk_widget_set_margin_top(picture, 6);
    gtk_box_pack_start(GTK_BOX(top), picture, FALSE, FALSE, 0);

    // Middle: graphics and the other options.
    GtkWidget* middle = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_pack_start(GTK_BOX(rows), middle, FALSE, FALSE, 0);
    GtkWidget* graphics = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(graphics), 12);
    gtk_grid_set_column_spacing(GTK_GRID(graphics), 8);
    gtk_widget_set_margin_top(graphics, 8);
    gtk_grid_attach(GTK_GRID(graphics), label(id::kGammaLabel), 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(graphics), trackBar(id::kGammaTrackBar, 210), 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(graphics), label(id::kAntialiasingLabel), 0, 1, 1, 1);
    GtkWidget* antialiasing = dropDownList(id::kAntialiasingList);
    // Keeps the list at its natural width on the left; by default it would stretch across the
    // slider's column.
    gtk_widget_set_halign(antialiasing, GTK_ALIGN_START);
    gtk_grid_attach(GTK_GRID(graphics), antialiasing, 1, 1, 1, 1);
    gtk_box_pack_start(GTK_BOX(middle), frame(id::kGraphicsGroup, graphics), TRUE, TRUE, 0);

    GtkWidget* misc = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_pack_start(GTK_BOX(misc), checkBox(id::kShowFps), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(misc), checkBox(id::kShowTime), FALSE, FALSE, 0);
    GtkWidget* twelve = radioButton(id::kClock12h, nullptr);
    gtk_box_pack_start(GTK_BOX(misc), twelve, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(misc), radioButton(id::kClock24h, twelve), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(misc), checkBox(id::kExitOnMouseMove), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(middle), frame(id::kMiscGroup, misc), FALSE, FALSE, 0);

    // The About button under the options; the dialog's buttons right under the groups.
    GtkWidget* aboutRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_end(GTK_BOX(aboutRow), pushButton(id::kAbout), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(rows), aboutRow, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_margin_top(buttons, 4);
    gtk_box_pack_start(GTK_BOX(buttons), pushButton(id::kRestoreDefaults), FALSE, FALSE, 0);
    GtkWidget* cancel = pushButton(id::kCancel);
    GtkWidget* ok = pushButton(id::kOk);
    gtk_widget_set_size_request(ok, 90, -1);
    gtk_widget_set_size_request(cancel, 90, -1);
    // Widgets packed from the end fill the row from the right: Cancel goes in first and stands
    // outermost, with OK to its left.
    gtk_box_pack_end(GTK_BOX(buttons), cancel, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), ok, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(rows), buttons, FALSE, FALSE, 0);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(window, ok);

    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onKey), this);
    sync();
}

// Called at the end of build() and from react(), there often inside a signal handler. GTK counts
// blocks, so each one here needs its unblock at the end; a return in between would leave the
// controls deaf.
void ConfigDialogView::sync() {
    for (const auto& [widget, handler] : handlers_) {
        g_signal_handler_block(widget, handler);
    }
    for (const ControlState& c : model_.controls().all()) {
        const auto found = widgets_.find(c.id);
        if (found == widgets_.end()) {
            continue;
        }
        GtkWidget* w = found->second;
        gtk_widget_set_sensitive(w, c.enabled);
        std::string text = media::windows1252ToUtf8(c.text);
        const bool newText = shownTexts_[c.id] != text || !shownTexts_.contains(c.id);
        switch (c.kind) {
            case ControlKind::GroupBox:
                if (newText) {
                    gtk_frame_set_label(GTK_FRAME(w), text.c_str());
                }
                break;
            case ControlKind::Label:
                if (newText) {
                    gtk_label_set_text(GTK_LABEL(w), text.c_str());
                    // The gamma label changes with the slider: it never narrows, so the slider
                    // beside it stays where it is.
                    const int length = static_cast<int>(g_utf8_strlen(text.c_str(), -1));
                    // Counted in characters, not bytes, as an accented letter takes two bytes in
                    // UTF-8. A label that once held 10 characters keeps a width of 10 when its
                    // text shrinks to 9.
                    if (length > gtk_label_get_width_chars(GTK_LABEL(w))) {
                        gtk_label_set_width_chars(GTK_LABEL(w), length);
                    }
                }
                break;
            case ControlKind::PushButton:
                if (newText) {
                    gtk_button_set_label(GTK_BUTTON(w), text.c_str());
                }
                break;
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                if (newText) {
                    gtk_button_set_label(GTK_BUTTON(w), text.c_str());
                }
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), c.checked);
                break;
            case ControlKind::TrackBar:
                // Step 1, the model's page size as the page increment, and page size 0. GTK holds
                // the shown value within the range, so a position outside it appears at the nearer
                // end without the model being told.
                gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(w)), c.position, c.rangeMin,
                                         c.rangeMax, 1, c.pageSize, 0);
                break;
            case ControlKind::DropDownList: {
                GtkComboBoxText* list = GTK_COMBO_BOX_TEXT(w);
                const auto shown = shownRevisions_.find(c.id);
                // Rows are rebuilt only when the revision differs from the one last shown, or when
                // the list has not been filled yet; the selection below is set every time.
                if (shown == shownRevisions_.end() || shown->second != c.itemsRevision) {
                    gtk_combo_box_text_remove_all(list);
                    for (const ListItem& item : c.items) {
                        gtk_combo_box_text_append_text(list, media::windows1252ToUtf8(item.text).c_str());
                    }
                    shownRevisions_[c.id] = c.itemsRevision;
                }
                // Follows the filling, because an index needs its row to exist; -1 leaves no row
                // active.
                gtk_combo_box_set_active(GTK_COMBO_BOX(w), c.selected);
                break;
            }
        }
        shownTexts_[c.id] = std::move(text);
    }
    for (const auto& [widget, handler] : handlers_) {
        g_signal_handler_unblock(widget, handler);
    }
}

void ConfigDialogView::react(DialogReaction reaction) {
    switch (reaction) {
        case DialogReaction::None:
            sync();
            break;
        case DialogReaction::ShowAbout:
            aboutOpen_ = true;
            runAboutBox(GTK_WINDOW(window_), aboutBoxTexts(model_.texts()));
            aboutOpen_ = false;
            break;
        case DialogReaction::Ended:
            if (running_) {
                // Cleared before quitting: a second Ended, say from a timer tick right after
                // Escape, would otherwise quit whichever loop is then innermost.
                running_ = false;
                gtk_main_quit();
            }
            break;
    }
}

int ConfigDialogView::run() {
    gtk_widget_show_all(window_);
    // The first control that takes the focus has it, as in a dialog box.
    gtk_widget_child_focus(window_, GTK_DIR_TAB_FORWARD);
    // A result other than 0 means the model has already ended; no loop is started then, as nothing
    // would be left to quit it.
    if (model_.result() == 0) {
        running_ = true;
        // SIGTERM and SIGINT only set a flag; the dialog looks at it and ends as Cancel does.
        const guint watch = g_timeout_add(kTerminationCheckMs, onTerminationCheck, this);
        // Boxes of the dialog's actions stand over it.
        setMessageBoxOwner(GTK_WINDOW(window_));
        gtk_main();
        // The owner is cleared before the window is destroyed, so that a later message box does
        // not refer to a window that is gone.
        setMessageBoxOwner(nullptr);
        g_source_remove(watch);
    }
    gtk_widget_destroy(window_);
    // Keeps the destructor from destroying the window a second time.
    window_ = nullptr;
    // Let the window go from the screen before the process moves on.
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return model_.result();
}

// The widget has already flipped itself by now; when the model answers None, sync() sets it to the
// model's mark, so the model has the last word.
void ConfigDialogView::onToggled(GtkToggleButton*, gpointer data) {
    const Binding& b = *static_cast<Binding*>(data);
    b.view->react(b.view->model_.click(b.controlId));
}

void ConfigDialogView::onRadioToggled(GtkToggleButton* button, gpointer data) {
    // The group's other button reports losing its mark too; the click is the one that gains it.
    if (gtk_toggle_button_get_active(button)) {
        onToggled(button, data);
    }
}

void ConfigDialogView::onClicked(GtkButton*, gpointer data) {
    const Binding& b = *static_cast<Binding*>(data);
    b.view->react(b.view->model_.click(b.controlId));
}

void ConfigDialogView::onListChanged(GtkComboBox* list, gpointer data) {
    const Binding& b = *static_cast<Binding*>(data);
    b.view->react(b.view->model_.choose(b.controlId, gtk_combo_box_get_active(list)));
}

// Turns a slider move into the model's scroll codes. The signal comes before the range takes the
// new value, so gtk_range_get_value() still gives the old one and comparing the two shows the
// direction. With the slider at 40 and a page of 10, a page forward arrives as 50 and becomes
// PageDown with 50, then EndTrack with the position the model settled on.
gboolean ConfigDialogView::onChangeValue(GtkRange* range, GtkScrollType type, gdouble value, gpointer data) {
    const Binding& b = *static_cast<Binding*>(data);
    ConfigDialogModel& model = b.view->model_;
    const int before = static_cast<int>(std::lround(gtk_range_get_value(range)));
    const int position = static_cast<int>(std::lround(value));
    // Down codes stand for a rising position and up codes for a falling one; an unchanged position
    // counts as down.
    const bool forward = position >= before;
    // The toolkit's scroll type stands for the track bar's code; every move but a drag ends
    // with EndTrack, as the track bar reports it.
    ScrollCode code = ScrollCode::ThumbTrack;
    switch (type) {
        case GTK_SCROLL_PAGE_BACKWARD:
        case GTK_SCROLL_PAGE_FORWARD:
        case GTK_SCROLL_PAGE_UP:
        case GTK_SCROLL_PAGE_DOWN:
        case GTK_SCROLL_PAGE_LEFT:
        case GTK_SCROLL_PAGE_RIGHT:
            code = forward ? ScrollCode::PageDown : ScrollCode::PageUp;
            break;
        case GTK_SCROLL_STEP_BACKWARD:
        case GTK_SCROLL_STEP_FORWARD:
        case GTK_SCROLL_STEP_UP:
        case GTK_SCROLL_STEP_DOWN:
        case GTK_SCROLL_STEP_LEFT:
        case GTK_SCROLL_STEP_RIGHT:
            code = forward ? ScrollCode::LineDown : ScrollCode::LineUp;
            break;
        case GTK_SCROLL_START:
            code = ScrollCode::Top;
            break;
        case GTK_SCROLL_END:
            code = ScrollCode::Bottom;
            break;
        // GTK_SCROLL_JUMP, which a dragged thumb sends, lands here and stays ThumbTrack.
        default:
            break;
    }
    DialogReaction reaction = model.scroll(b.controlId, code, position);
    // The position is read back from the model because the first call may have limited it. A
    // reaction other than None is passed on at once, without EndTrack.
    if (code != ScrollCode::ThumbTrack && reaction == DialogReaction::None) {
        reaction = model.scroll(b.controlId, ScrollCode::EndTrack, model.controls().at(b.controlId).position);
    }
    // The model's position, already clamped, is what the slider shows.
    b.view->react(reaction);
    // TRUE keeps GTK's own handler from setting the raw value over the one sync() has just shown.
    return TRUE;
}

// TRUE stops GTK from destroying the window on the close box; run() still needs it and destroys it
// once the loop has ended.
gboolean ConfigDialogView::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* view = static_cast<ConfigDialogView*>(data);
    view->react(view->model_.close());
    return TRUE;
}

gboolean ConfigDialogView::onTerminationCheck(gpointer data) {
    auto* view = static_cast<ConfigDialogView*>(data);
    // An open About box or message box ends itself first; quitting from here would end its loop,
    // not ours.
    if (!view->aboutOpen_ && !messageBoxOpen() && platform::terminationRequested()) {
        view->react(view->model_.close());
    }
    // The timer goes on even after a close, as run() removes it by its id and that source must
    // still exist.
    return G_SOURCE_CONTINUE;
}

// Connected to the window, so it sees a key before the focused widget does: FALSE hands the key
// on, TRUE ends its way here.
gboolean ConfigDialogView::onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* view = static_cast<ConfigDialogView*>(data);
    switch (event->keyval) {
        case GDK_KEY_Escape:
            view->react(view->model_.close());
            return TRUE;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: {
            // A focused push button takes Enter itself; anywhere else Enter is OK.
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(view->window_));
            // Check boxes and radio buttons are GtkButtons too, hence the last test: Enter on one
            // of them means OK and does not flip it.
            if (focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) {
                return FALSE;
            }
            view->react(view->model_.click(id::kOk));
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

// gtk_init_check() reports a missing display as FALSE, where gtk_init() would end the process.
// open() has to come before build(), which reads the model's state.
int runConfigDialog(ConfigDialogModel& model) {
    if (!gtk_init_check(nullptr, nullptr)) {
        return kNoDisplay;
    }
    model.open();
    ConfigDialogView view(model);
    view.build();
    return view.run();
}

}  // namespace ui
