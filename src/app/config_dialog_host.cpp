/*
 * Forwards each request of the configuration dialog to the application object, which holds the
 * settings, the defaults and the log. Writing takes two steps: `writeSettings` stores the new
 * values and begins the write, and `commitSettings` finishes it and reports the outcome.
 */
#include "app/config_dialog_host.hpp"

#include "app/saver_app.hpp"

namespace app {
namespace {

// The saver's hooks see the dialog through the application's own control interface.
class HookControls : public DialogControls {
  public:
    explicit HookControls(ui::ControlAccess& controls) : controls_(controls) {}
    void setChecked(int controlId, bool checked) override { controls_.setChecked(controlId, checked); }
    void setEnabled(int controlId, bool enabled) override { controls_.setEnabled(controlId, enabled); }

  private:
    ui::ControlAccess& controls_;
};

}  // namespace

ui::DialogSettings ConfigDialogHost::readSettings() {
    // The `app::` is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    app::readSettings(app_.registryPath, app_.settings);
    return app_.settings;
}

void ConfigDialogHost::writeSettings(const ui::DialogSettings& settings) {
    // Stored before the write begins, so that the write starts from the new values.
    app_.settings = settings;
    app_.beginSettingsWrite();
}

bool ConfigDialogHost::commitSettings() {
    return app_.commitSettingsWrite();
}

void ConfigDialogHost::readExtraSettings() {
    app_.readExtraSettings();
}

void ConfigDialogHost::writeExtraSettings() {
    app_.writeExtraSettings();
}

void ConfigDialogHost::restoreExtraDefaults() {
    app_.restoreExtraDefaults();
}

ui::DialogSettings ConfigDialogHost::defaultSettings() const {
    return app_.defaults;
}

void ConfigDialogHost::initDialogExtra(ui::ControlAccess& controls) {
    // The adapter lives only for this call, so a hook must not keep a reference to it.
    HookControls hooks(controls);
    app_.initDialogExtra(hooks);
}

int ConfigDialogHost::dialogCommandExtra(ui::ControlAccess& controls, int controlId) {
    HookControls hooks(controls);
    return app_.dialogCommandExtra(hooks, DialogMessage{DialogMessage::Kind::Command, controlId});
}

void ConfigDialogHost::writeLog(std::string_view line) {
    app_.log.write(line);
}

void ConfigDialogHost::closeLog() {
    app_.log.close();
}

}  // namespace app
