#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ui {

// A drop-down list as the device layer fills it: items with a text and a number of their own.
class ComboList {
  public:
    virtual ~ComboList() = default;
    virtual void clear() = 0;
    virtual void addItem(std::string_view text, std::int32_t data) = 0;
    // -1 selects nothing.
    virtual void select(int index) = 0;
};

// The display mode and antialiasing type chosen in the device enumeration's current record.
struct ModeSelection {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitCount = 0;
    std::int32_t samples = 0;

    friend bool operator==(const ModeSelection&, const ModeSelection&) = default;
};

// The sample types in the order of the antialiasing flags: none, then 2 to 16 samples.
inline constexpr int kSampleTypeCount = 16;
constexpr std::int32_t sampleTypeAt(int flagIndex) {
    return flagIndex == 0 ? 0 : flagIndex + 1;
}

// The display modes and antialiasing types the hardware offers, as the dialog uses them.
class VideoModeSource {
  public:
    virtual ~VideoModeSource() = default;

    // Takes the samples when the hardware offers them and the first mode of that width, height and
    // bit count when there is one; otherwise the choice stays.
    virtual void selectMode(std::int32_t width, std::int32_t height, std::int32_t bitCount,
                            std::int32_t samples) = 0;
    virtual ModeSelection selected() const = 0;
    // Fills the antialiasing list (item data: the running number of the item) and the mode list
    // (item data: the mode's index) and selects the current choice in each.
    virtual void fillModeLists(ComboList& antialiasing, ComboList& videoModes) = 0;

    virtual int modeCount() const = 0;
    virtual int currentMode() const = 0;
    virtual void setCurrentMode(int index) = 0;
    virtual std::array<bool, kSampleTypeCount> sampleFlags() const = 0;
    virtual void setMultiSample(std::int32_t samples) = 0;
};

}  // namespace ui
