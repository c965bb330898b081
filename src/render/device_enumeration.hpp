#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/driver.hpp"
#include "render/device_host.hpp"

namespace render {

constexpr std::uint32_t kMaxAdapters = 10;
constexpr std::uint32_t kMaxModes = 150;
constexpr std::uint32_t kMaxDistinctModes = 100;
constexpr std::uint32_t kMaxDistinctFormats = 20;
constexpr std::uint32_t kMinModeWidth = 640;
constexpr std::uint32_t kMinModeHeight = 400;

// The enumeration's error codes.
constexpr std::uint32_t kErrNoDirect3D = 0x82000001u;
constexpr std::uint32_t kErrNoCompatibleDevice = 0x82000003u;

// The antialiasing types, in the order of the sample flags: none, then 2 to 16 samples.
constexpr std::array<gfx::MultiSampleType, 16> kSampleTable = {0, 2,  3,  4,  5,  6,  7,  8,
                                                               9, 10, 11, 12, 13, 14, 15, 16};

struct DisplayModeEntry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    gfx::Format format = gfx::Format::Unknown;
};

struct AdapterInfo {
    gfx::Caps caps;
    std::uint32_t modeCount = 0;
    std::array<DisplayModeEntry, kMaxModes> modes{};
    std::uint32_t currentMode = 0;
    gfx::MultiSampleType multiSample = 0;
    std::array<bool, 16> multiSampleOk{};
    gfx::Format depthFormat = gfx::Format::D16;
    bool depth24Ok = false;
    bool depth32Ok = false;
};

struct SelectedMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    gfx::Format format = gfx::Format::Unknown;
    gfx::MultiSampleType multiSample = 0;
};

// 32 for A8R8G8B8 and X8R8G8B8, 16 for every other format.
std::uint32_t bitCountOf(gfx::Format format);

// The text of an enumeration error code; `reason` is why the driver could not be made, as its
// factory said ("no display", "no OpenGL 3.3 core context", ...).
std::string enumerationErrorText(std::uint32_t code, std::string_view reason = {});

// The text of a device that could not be created on any of the enumerated modes.
inline constexpr std::string_view kNoCompatibleDeviceText =
    "Could not find any compatible OpenGL 3.3\ndevices.";

// One item of a combo box: its text and its data.
struct ComboItem {
    std::string text;
    int data = 0;
};

// What the configuration dialog shows in its two lists.
struct ModeLists {
    std::vector<ComboItem> samples;  // control 1047
    int selectedSample = -1;
    std::vector<ComboItem> modes;  // control 1011
    int selectedMode = -1;
};

// The adapters, their modes, formats, depth formats and sample counts, and the current choice.
class DeviceEnumeration {
  public:
    using DriverFactory = std::function<gfx::Result(std::unique_ptr<gfx::Driver>&)>;

    // Creates the driver with `factory` and fills the records. 0 on success; otherwise the error
    // code, after its text went to the log and into an "Error!" box.
    std::uint32_t enumerate(const DriverFactory& factory);
    void selectMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount, std::uint32_t samples);
    // `lookupText` gives the dialog's label texts ("none", "samples").
    ModeLists fillModeLists(const std::function<std::string(std::string_view)>& lookupText);
    void refresh();
    // The current record; null before a successful enumeration.
    AdapterInfo* current();
    void release() { direct3d.reset(); }

    SelectedMode selected;
    std::array<AdapterInfo, kMaxAdapters> adapters{};
    std::uint32_t adapterCount = 0;
    std::uint32_t currentAdapter = 0;
    std::unique_ptr<gfx::Driver> direct3d;
    LogSink* log = nullptr;
    // Why the factory could not make the driver; the factory may set it, `enumerate` clears it.
    std::string driverFailure;

  private:
    std::uint32_t report(std::uint32_t code);
    void write(std::string_view line) {
        if (log != nullptr) {
            log->write(line);
        }
    }
};

}  // namespace render
