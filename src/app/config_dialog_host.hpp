#pragma once

#include <string_view>

#include "app/saver_settings.hpp"
#include "ui/dialog_host.hpp"

namespace app {

class SaverApp;

// The application as its configuration dialog uses it: the settings store, the defaults block,
// the saver's own hooks and the log. What the dialog reads and writes is the application's
// `settings`.
class ConfigDialogHost : public ui::DialogHost {
  public:
    explicit ConfigDialogHost(SaverApp& app) : app_(app) {}

    ui::DialogSettings readSettings() override;
    void writeSettings(const ui::DialogSettings& settings) override;
    void readExtraSettings() override;
    void writeExtraSettings() override;
    bool commitSettings() override;
    void restoreExtraDefaults() override;
    ui::DialogSettings defaultSettings() const override;
    void initDialogExtra(ui::ControlAccess& controls) override;
    int dialogCommandExtra(ui::ControlAccess& controls, int controlId) override;
    void writeLog(std::string_view line) override;
    void closeLog() override;

  private:
    SaverApp& app_;
};

}  // namespace app
