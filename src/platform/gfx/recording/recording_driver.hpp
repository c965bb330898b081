#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/driver.hpp"
#include "platform/gfx/recording/recording_device.hpp"
#include "platform/gfx/state_device.hpp"

namespace gfx {

// An adapter as a test describes it.
struct FakeAdapter {
    std::vector<DisplayMode> modes;
    DisplayMode desktop{1024, 768, 60, Format::X8R8G8B8};
    bool desktopReadable = true;
    std::vector<Format> usableFormats{Format::X8R8G8B8, Format::A8R8G8B8, Format::R5G6B5};
    std::vector<Format> depthFormats{Format::D16, Format::D24X8};
    std::vector<MultiSampleType> multiSampleTypes{0};
    std::vector<Format> textureFormats{Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                                       Format::A1R5G5B5, Format::X1R5G5B5, Format::A4R4G4B4,
                                       Format::Dxt1,     Format::Dxt3,     Format::Dxt5};
    Caps caps = defaultCaps();

    // What the OpenGL device answers on a context offering 4096-texel textures.
    static Caps defaultCaps() { return deviceCaps(0); }
};

struct FakeSystem {
    std::vector<FakeAdapter> adapters;
    // Results of the next createDevice calls, in order; once used up, creation succeeds.
    std::vector<Result> createResults;
    // When set, every device's record is added here too, for tests that outlive the driver.
    std::shared_ptr<std::vector<std::shared_ptr<DeviceRecord>>> madeDevices;
};

// A driver over fake adapters whose devices record instead of drawing.
class RecordingDriver : public Driver {
  public:
    explicit RecordingDriver(FakeSystem system) : system_(std::move(system)) {}

    struct CreateCall {
        std::uint32_t adapter = 0;
        DeviceType type = DeviceType::Hal;
        WindowHandle window = nullptr;
        std::uint32_t behaviourFlags = 0;
        PresentParameters params;
        Result result = kOk;
    };

    FakeSystem& system() { return system_; }
    const std::vector<CreateCall>& createCalls() const { return createCalls_; }
    // The records of every device made, oldest first.
    const std::vector<std::shared_ptr<DeviceRecord>>& devices() const { return devices_; }

    std::uint32_t getAdapterCount() const override;
    std::uint32_t getAdapterModeCount(std::uint32_t adapter) const override;
    Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode& out) const override;
    Result getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& out) const override;
    Result getDeviceCaps(std::uint32_t adapter, DeviceType type, Caps& out) const override;
    Result checkDeviceType(std::uint32_t adapter, DeviceType type, Format displayFormat,
                           Format backBufferFormat, bool windowed) const override;
    Result checkDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                             std::uint32_t usage, ResourceType resourceType,
                             Format checkFormat) const override;
    Result checkDepthStencilMatch(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                  Format renderTargetFormat, Format depthFormat) const override;
    Result checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                      bool windowed, MultiSampleType multiSample) const override;
    Result createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                        std::uint32_t behaviourFlags, PresentParameters& params,
                        std::unique_ptr<Device>& out) override;

  private:
    const FakeAdapter* adapter(std::uint32_t index) const {
        return index < system_.adapters.size() ? &system_.adapters[index] : nullptr;
    }

    FakeSystem system_;
    std::size_t createIndex_ = 0;
    std::vector<CreateCall> createCalls_;
    std::vector<std::shared_ptr<DeviceRecord>> devices_;
};

// A back buffer of `width` x `height` in X8R8G8B8, with a D24X8 depth buffer when `depth`.
PresentParameters recordedBackBuffer(std::uint32_t width, std::uint32_t height, bool depth);

// A driver over one adapter and a device made on it: what tests, benchmarks and fuzz targets start
// from. `device` is empty when the adapter refuses the parameters.
struct RecordingSetup {
    std::unique_ptr<RecordingDriver> driver;
    std::unique_ptr<Device> device;
};
RecordingSetup makeRecordingDevice(PresentParameters params, FakeAdapter adapter = {});

}  // namespace gfx
