#pragma once

#include "media/text_table.hpp"
#include "render/device_enumeration.hpp"
#include "ui/video_mode_source.hpp"

namespace ui {

// The device enumeration's current record as the dialog's mode source.
class EnumerationModes : public VideoModeSource {
  public:
    EnumerationModes(render::DeviceEnumeration& enumeration, const media::TextTable& texts)
        : enumeration_(enumeration), texts_(texts) {}

    void selectMode(std::int32_t width, std::int32_t height, std::int32_t bitCount,
                    std::int32_t samples) override;
    // Without a record (no usable adapter) the selection is what was last asked for, so the
    // settings keep their values.
    ModeSelection selected() const override;
    void fillModeLists(ComboList& antialiasing, ComboList& videoModes) override;
    int modeCount() const override;
    int currentMode() const override;
    void setCurrentMode(int index) override;
    std::array<bool, kSampleTypeCount> sampleFlags() const override;
    void setMultiSample(std::int32_t samples) override;

  private:
    render::DeviceEnumeration& enumeration_;
    const media::TextTable& texts_;
    ModeSelection requested_;
};

}  // namespace ui
