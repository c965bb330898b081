/*
 * Answers adapter and format questions from the fake adapters held in `system_`, and makes devices
 * that record their calls. Each query looks its adapter up afresh, so a change made through
 * `system()` shows in the next answer. Device creation first takes a scripted result if one is
 * left, then logs the attempt, and only on success creates a record, which the driver and the new
 * device share.
 */
#include "platform/gfx/recording/recording_driver.hpp"

#include <algorithm>
#include <utility>

#include "platform/gfx/format_info.hpp"

namespace gfx {

namespace {

template <typename T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::uint32_t RecordingDriver::getAdapterCount() const {
    return static_cast<std::uint32_t>(system_.adapters.size());
}

std::uint32_t RecordingDriver::getAdapterModeCount(std::uint32_t index) const {
    const FakeAdapter* a = adapter(index);
    return a ? static_cast<std::uint32_t>(a->modes.size()) : 0;
}

// Valid modes run from 0 to the count less one: with three modes, 2 is answered and 3 is refused.
// On refusal `out` keeps its old contents.
Result RecordingDriver::enumAdapterModes(std::uint32_t index, std::uint32_t mode, DisplayMode& out) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr || mode >= a->modes.size()) {
        return kErrInvalidCall;
    }
    out = a->modes[mode];
    return kOk;
}

Result RecordingDriver::getAdapterDisplayMode(std::uint32_t index, DisplayMode& out) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr || !a->desktopReadable) {
        return kErrInvalidCall;
    }
    out = a->desktop;
    return kOk;
}

Result RecordingDriver::getDeviceCaps(std::uint32_t index, DeviceType, Caps& out) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr) {
        return kErrInvalidCall;
    }
    out = a->caps;
    // Set after the copy, since the adapter's stored caps carry whatever ordinal they were built
    // with; the default ones are built for adapter 0.
    out.adapterOrdinal = index;
    return kOk;
}

// Both formats must be in the adapter's usable list; the device type and the windowed flag don't
// affect the answer.
Result RecordingDriver::checkDeviceType(std::uint32_t index, DeviceType, Format displayFormat,
                                        Format backBufferFormat, bool) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr || !contains(a->usableFormats, displayFormat) ||
        !contains(a->usableFormats, backBufferFormat)) {
        return kErrNotAvailable;
    }
    return kOk;
}

Result RecordingDriver::checkDeviceFormat(std::uint32_t index, DeviceType, Format, std::uint32_t usage,
                                          ResourceType resourceType, Format checkFormat) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr) {
        return kErrNotAvailable;
    }
    // Depth usage is tested before the resource type, so a texture asked for with depth usage is
    // judged by the depth formats and not by the texture formats.
    if (usage & Usage::DepthStencil) {
        return contains(a->depthFormats, checkFormat) ? kOk : kErrNotAvailable;
    }
    if (resourceType == ResourceType::Texture) {
        return contains(a->textureFormats, checkFormat) ? kOk : kErrNotAvailable;
    }
    return contains(a->usableFormats, checkFormat) ? kOk : kErrNotAvailable;
}

Result RecordingDriver::checkDepthStencilMatch(std::uint32_t index, DeviceType, Format, Format,
                                               Format depthFormat) const {
    const FakeAdapter* a = adapter(index);
    return a != nullptr && contains(a->depthFormats, depthFormat) ? kOk : kErrNotAvailable;
}

Result RecordingDriver::checkDeviceMultiSampleType(std::uint32_t index, DeviceType, Format surfaceFormat,
                                                   bool, MultiSampleType multiSample) const {
    const FakeAdapter* a = adapter(index);
    if (a == nullptr || !contains(a->usableFormats, surfaceFormat)) {
        return kErrNotAvailable;
    }
    // Type 0 passes even if a test left it out of the adapter's list.
    return multiSample == 0 || contains(a->multiSampleTypes, multiSample) ? kOk : kErrNotAvailable;
}

Result RecordingDriver::createDevice(std::uint32_t index, DeviceType type, WindowHandle focusWindow,
                                     std::uint32_t behaviourFlags, PresentParameters& params,
                                     std::unique_ptr<Device>& out) {
    // Emptied first, so a failed creation leaves the caller with no device, even if `out` held one
    // before.
    out.reset();
    CreateCall call{index, type, focusWindow, behaviourFlags, params, kOk};
    // A scripted result is used up by each call, even one naming an adapter that doesn't exist.
    // With two results listed, the third call finds the index at 2 and keeps `kOk`.
    if (createIndex_ < system_.createResults.size()) {
        call.result = system_.createResults[createIndex_++];
    }
    const FakeAdapter* a = adapter(index);
    // A scripted failure takes precedence over the missing adapter's error. Past the failure
    // return below, `a` can't be null.
    if (succeeded(call.result) && a == nullptr) {
        call.result = kErrInvalidCall;
    }
    // Logged before the return, so refused attempts appear in `createCalls()` too, while
    // `devices()` lists successes only.
    createCalls_.push_back(call);
    if (failed(call.result)) {
        return call.result;
    }
    auto record = std::make_shared<DeviceRecord>();
    record->behaviourFlags = behaviourFlags;
    record->caps = a->caps;
    record->textureFormats = a->textureFormats;
    devices_.push_back(record);
    if (system_.madeDevices) {
        system_.madeDevices->push_back(record);
    }
    out = std::make_unique<RecordingDevice>(record, params);
    return kOk;
}

PresentParameters recordedBackBuffer(std::uint32_t width, std::uint32_t height, bool depth) {
    PresentParameters p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = Format::X8R8G8B8;
    p.enableAutoDepthStencil = depth;
    p.autoDepthStencilFormat = depth ? Format::D24X8 : Format::Unknown;
    return p;
}

RecordingSetup makeRecordingDevice(PresentParameters params, FakeAdapter adapter) {
    FakeSystem system;
    system.adapters.push_back(std::move(adapter));
    RecordingSetup setup;
    setup.driver = std::make_unique<RecordingDriver>(std::move(system));
    // Index 0 is the single adapter added above. No results are scripted in this system, so
    // creation goes straight to the adapter lookup.
    setup.driver->createDevice(0, DeviceType::Hal, nullptr, 0, params, setup.device);
    return setup;
}

}  // namespace gfx
