/*
 * Puts the device enumeration behind the interface the dialog uses for display modes. selectMode()
 * passes the wish on, selected() and fillModeLists() report the outcome, and the two setters
 * change the current record. Without a record the setters do nothing and selected() repeats the
 * wish.
 */
#include "ui/enumeration_modes.hpp"

namespace ui {

void EnumerationModes::selectMode(std::int32_t width, std::int32_t height, std::int32_t bitCount,
                                  std::int32_t samples) {
    // Kept for selected(), in the signed form the settings use.
    requested_ = ModeSelection{width, height, bitCount, samples};
    enumeration_.selectMode(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                            static_cast<std::uint32_t>(bitCount), static_cast<std::uint32_t>(samples));
}

ModeSelection EnumerationModes::selected() const {
    if (enumeration_.current() == nullptr) {
        return requested_;
    }
    const render::SelectedMode& s = enumeration_.selected;
    return ModeSelection{static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height),
                         static_cast<std::int32_t>(render::bitCountOf(s.format)),
                         static_cast<std::int32_t>(s.multiSample)};
}

void EnumerationModes::fillModeLists(ComboList& antialiasing, ComboList& videoModes) {
    const render::ModeLists lists =
        enumeration_.fillModeLists([this](std::string_view key) { return texts_.lookupText(key); });
    antialiasing.clear();
    for (const render::ComboItem& item : lists.samples) {
        antialiasing.addItem(item.text, item.data);
    }
    // Selecting comes after adding, since ListFiller turns an index outside its items into no
    // selection.
    antialiasing.select(lists.selectedSample);
    videoModes.clear();
    for (const render::ComboItem& item : lists.modes) {
        videoModes.addItem(item.text, item.data);
    }
    videoModes.select(lists.selectedMode);
}

int EnumerationModes::modeCount() const {
    const render::AdapterInfo* a = enumeration_.current();
    return a == nullptr ? 0 : static_cast<int>(a->modeCount);
}

int EnumerationModes::currentMode() const {
    const render::AdapterInfo* a = enumeration_.current();
    // -1 matches no mode, just as a count of 0 leaves no index valid.
    return a == nullptr ? -1 : static_cast<int>(a->currentMode);
}

void EnumerationModes::setCurrentMode(int index) {
    render::AdapterInfo* a = enumeration_.current();
    if (a == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= a->modeCount) {
        return;
    }
    a->currentMode = static_cast<std::uint32_t>(index);
    // selected() reads the enumeration's own selection and not the record, so refresh() follows
    // each change made to the record here and in setMultiSample().
    enumeration_.refresh();
}

std::array<bool, kSampleTypeCount> EnumerationModes::sampleFlags() const {
    const render::AdapterInfo* a = enumeration_.current();
    // Without a record every flag is false, so the dialog finds no sample type to take.
    return a == nullptr ? std::array<bool, kSampleTypeCount>{} : a->multiSampleOk;
}

void EnumerationModes::setMultiSample(std::int32_t samples) {
    render::AdapterInfo* a = enumeration_.current();
    if (a == nullptr) {
        return;
    }
    a->multiSample = static_cast<gfx::MultiSampleType>(samples);
    enumeration_.refresh();
}

}  // namespace ui
