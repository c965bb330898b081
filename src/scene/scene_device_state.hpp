#pragma once

#include "platform/gfx/device.hpp"

namespace scene {

// The device state the scene expects after creation and after every reset: fog parameters,
// stage operations, alpha test, filters and addressing, material, the moonlight, the projection.
void applySceneDeviceState(gfx::Device& device);

}  // namespace scene
