#pragma once

#include "platform/gfx/device.hpp"

namespace render {

// The projection of the scene: 54 by 44 degrees, near 0.05, far 900, whatever the aspect ratio.
gfx::Matrix sceneProjection();

// The generic state of an application without a scene: filtered, untextured-white friendly,
// lighting off, depth on, no culling.
void applyBaseDeviceState(gfx::Device& device);

// Whether what is drawn now only adds light to the target: blending on, with One as the
// destination factor.
bool blendAddsLight(gfx::Device& device);

}  // namespace render
