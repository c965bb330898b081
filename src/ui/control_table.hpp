#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_access.hpp"
#include "ui/video_mode_source.hpp"

namespace ui {

enum class ControlKind { GroupBox, Label, CheckBox, RadioButton, TrackBar, DropDownList, PushButton };

struct ListItem {
    std::string text;
    std::int32_t data = 0;

    friend bool operator==(const ListItem&, const ListItem&) = default;
};

// The state a toolkit shows for one control. Texts are the text table's Windows-1252 bytes.
struct ControlState {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    std::string text;
    bool enabled = true;
    bool checked = false;
    // Track bars: the range, the position inside it and the page step.
    int rangeMin = 0;
    int rangeMax = 100;
    int position = 0;
    int pageSize = 10;
    // Drop-down lists: the items and the selected one (-1: none). `itemsRevision` grows whenever
    // the items are replaced, so a view rebuilds its list only then.
    std::vector<ListItem> items;
    int selected = -1;
    std::uint32_t itemsRevision = 0;
};

// Every control of a dialog with its state.
class ControlTable : public ControlAccess {
  public:
    void add(int id, ControlKind kind);

    // Null for an id the dialog has not got.
    ControlState* find(int id);
    const ControlState* find(int id) const;
    // The control of an id the dialog is built with; asking for another is a programming error.
    ControlState& at(int id);
    const ControlState& at(int id) const;
    const std::vector<ControlState>& all() const { return controls_; }

    void setChecked(int id, bool checked) override;
    void setEnabled(int id, bool enabled) override;
    void setText(int id, std::string_view text);
    void setRange(int id, int low, int high);
    // Clamped to the range, as a track bar keeps it.
    void setPosition(int id, int position);
    void setPageSize(int id, int pageSize);

  private:
    std::vector<ControlState> controls_;
};

// A drop-down list of the table as the device layer fills it.
class ListFiller : public ComboList {
  public:
    explicit ListFiller(ControlState& list) : list_(list) {}
    void clear() override;
    void addItem(std::string_view text, std::int32_t data) override;
    void select(int index) override;

  private:
    ControlState& list_;
};

}  // namespace ui
