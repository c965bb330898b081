#pragma once

namespace app {

// What the application's dialog hooks may do to the open configuration dialog. A control id the
// dialog does not have is ignored.
class DialogControls {
  public:
    virtual ~DialogControls() = default;
    virtual void setChecked(int controlId, bool checked) = 0;
    virtual void setEnabled(int controlId, bool enabled) = 0;
};

// A dialog message that the dialog itself did not end.
struct DialogMessage {
    enum class Kind { Command, Other };
    Kind kind = Kind::Other;
    int controlId = 0;  // for a command: the control it came from
};

}  // namespace app
