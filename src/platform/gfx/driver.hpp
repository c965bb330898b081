/*
 * Declares the abstract interface through which adapters, display modes and format support are
 * queried and a Device is made. The queries are const and answer with a count or a Result, some
 * also filling an out parameter. createDevice is the one operation that is not const, and it
 * passes ownership of the new device to the caller through a unique_ptr.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/device.hpp"
#include "platform/gfx/types.hpp"

namespace gfx {

// The adapter and format queries and the device factory (what the Direct3D object answered).
class Driver {
  public:
    // Virtual so that deleting an implementation through a Driver pointer runs its own destructor.
    virtual ~Driver() = default;

    virtual std::uint32_t getAdapterCount() const = 0;
    virtual std::uint32_t getAdapterModeCount(std::uint32_t adapter) const = 0;
    virtual Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode& out) const = 0;
    virtual Result getAdapterDisplayMode(std::uint32_t adapter, DisplayMode& out) const = 0;
    virtual Result getDeviceCaps(std::uint32_t adapter, DeviceType type, Caps& out) const = 0;
    virtual Result checkDeviceType(std::uint32_t adapter, DeviceType type, Format displayFormat,
                                   Format backBufferFormat, bool windowed) const = 0;
    virtual Result checkDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                     std::uint32_t usage, ResourceType resourceType,
                                     Format checkFormat) const = 0;
    virtual Result checkDepthStencilMatch(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                          Format renderTargetFormat, Format depthFormat) const = 0;
    virtual Result checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                              bool windowed, MultiSampleType multiSample) const = 0;
    // params is a non-const reference, so an implementation can write back into the caller's
    // structure.
    virtual Result createDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                                std::uint32_t behaviourFlags, PresentParameters& params,
                                std::unique_ptr<Device>& out) = 0;
};

}  // namespace gfx
