#pragma once

#include "platform/gfx/device.hpp"

namespace render {

// The projection of the scene: 54 by 44 degrees, near 0.05, far 900, whatever the aspect ratio.
gfx::Matrix sceneProjection();

// The generic state of an application without a scene: filtered, untextured-white friendly,
// lighting off, depth on, no culling.
void applyBaseDeviceState(gfx::Device& device);

}  // namespace render
