/*
 * Keeps the state of a dialog's controls in one vector searched by id, and fills drop-down lists
 * through ListFiller. The setters ignore an unknown id, while at() throws.
 */
#include "ui/control_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace ui {

// Ids must be unique: find() returns the first match, so a second control with the same id could
// not be reached by it. Adding may also move the vector and invalidate pointers from find().
void ControlTable::add(int id, ControlKind kind) {
    ControlState state;
    state.id = id;
    state.kind = kind;
    controls_.push_back(std::move(state));
}

ControlState* ControlTable::find(int id) {
    for (ControlState& c : controls_) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

const ControlState* ControlTable::find(int id) const {
    return const_cast<ControlTable*>(this)->find(id);
}

ControlState& ControlTable::at(int id) {
    if (ControlState* c = find(id)) {
        return *c;
    }
    throw std::out_of_range("no such control");
}

const ControlState& ControlTable::at(int id) const {
    return const_cast<ControlTable*>(this)->at(id);
}

void ControlTable::setChecked(int id, bool checked) {
    if (ControlState* c = find(id)) {
        c->checked = checked;
    }
}

void ControlTable::setEnabled(int id, bool enabled) {
    if (ControlState* c = find(id)) {
        c->enabled = enabled;
    }
}

void ControlTable::setText(int id, std::string_view text) {
    if (ControlState* c = find(id)) {
        c->text = text;
    }
}

void ControlTable::setRange(int id, int low, int high) {
    if (ControlState* c = find(id)) {
        c->rangeMin = low;
        // std::clamp needs ordered bounds, so a range given as 5 to 3 becomes 5 to 5.
        c->rangeMax = std::max(low, high);
        c->position = std::clamp(c->position, c->rangeMin, c->rangeMax);
    }
}

void ControlTable::setPosition(int id, int position) {
    if (ControlState* c = find(id)) {
        c->position = std::clamp(position, c->rangeMin, c->rangeMax);
    }
}

void ControlTable::setPageSize(int id, int pageSize) {
    if (ControlState* c = find(id)) {
        c->pageSize = pageSize;
    }
}

void ListFiller::clear() {
    list_.items.clear();
    // An index into the old items would mean nothing once they are gone.
    list_.selected = -1;
    ++list_.itemsRevision;
}

void ListFiller::addItem(std::string_view text, std::int32_t data) {
    list_.items.push_back(ListItem{std::string(text), data});
    ++list_.itemsRevision;
}

// An index outside the items, so also one given before they are added, means no selection.
void ListFiller::select(int index) {
    list_.selected = (index >= 0 && static_cast<std::size_t>(index) < list_.items.size()) ? index : -1;
}

}  // namespace ui
