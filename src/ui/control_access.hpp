#pragma once

namespace ui {

// What the application's own dialog hooks may do to the open dialog. A control id the dialog
// has not got is ignored.
class ControlAccess {
  public:
    virtual ~ControlAccess() = default;
    virtual void setChecked(int controlId, bool checked) = 0;
    virtual void setEnabled(int controlId, bool enabled) = 0;
};

}  // namespace ui
