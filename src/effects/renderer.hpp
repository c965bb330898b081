#pragma once

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace effects {

// What a draw of the effects needs: the device it draws on, the pool that holds its buffers and
// the manager that binds its textures.
struct Renderer {
    gfx::Device& device;
    render::BufferPool& pool;
    render::TextureManager& textures;
};

}  // namespace effects
