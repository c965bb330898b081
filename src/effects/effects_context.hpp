#pragma once

#include "effects/random_source.hpp"
#include "render/buffer_pool.hpp"

namespace effects {

// What the effects are loaded from: the pool their buffers live in (none: they stay empty) and
// the source they place and spawn from. The scene makes it from its own context.
struct EffectsContext {
    render::BufferPool* pool = nullptr;
    RandomSource random;
};

}  // namespace effects
