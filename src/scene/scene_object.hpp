#pragma once

#include "platform/gfx/device.hpp"

namespace scene {

// The verbs every object of the scene answers, with the context of its own layer: load from the
// context, restore after a device reset, update by the frame's step. Each also draws its passes,
// with what a pass needs.
template <class Object, class Context>
concept SceneObject = requires(Object& o, Context& context, gfx::Device& device, float step) {
    o.load(context);
    o.restore(device, context);
    o.update(step);
};

}  // namespace scene
