#pragma once

#include <string_view>

#include "ui/control_access.hpp"
#include "ui/dialog_settings.hpp"

namespace ui {

// The application as the configuration dialog uses it: its settings store, the shipped
// defaults, the hooks through which a particular saver adds settings of its own, and the log.
class DialogHost {
  public:
    virtual ~DialogHost() = default;

    // The application's settings once the stored values are read over them (what is missing or
    // unusable in the store keeps the value the application had).
    virtual DialogSettings readSettings() = 0;
    // A write is `writeSettings`, `writeExtraSettings`, then `commitSettings`, which saves both
    // in one go: false when they could not be saved (the host has said so).
    virtual void writeSettings(const DialogSettings& settings) = 0;
    virtual void readExtraSettings() = 0;
    virtual void writeExtraSettings() = 0;
    virtual bool commitSettings() = 0;
    virtual void restoreExtraDefaults() = 0;
    virtual DialogSettings defaultSettings() const = 0;

    virtual void initDialogExtra(ControlAccess& controls) = 0;
    // A command from a control the dialog does not handle itself; the answer is the dialog's.
    virtual int dialogCommandExtra(ControlAccess& controls, int controlId) = 0;

    virtual void writeLog(std::string_view line) = 0;
    virtual void closeLog() = 0;
};

}  // namespace ui
