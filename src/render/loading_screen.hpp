#pragma once

#include <cstdint>
#include <functional>

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/device_host.hpp"

namespace render {

// Creates the shared overlay quad and draws the loading picture twice (two presented frames):
// the background (resource "CustomData" 483) over the whole viewport, then the 256 x 128 cells
// of 478 (bottom right), 479 (bottom left), 481 (top left) and 480 (top right) blended on top.
// The pictures are released afterwards and the blend states it changed are restored. `shown` is
// called once the first of the frames has been presented: from then on the screen shows it.
void showLoadingScreen(gfx::Device& device, BufferPool& pool, VertexBufferHandle& overlayQuad,
                       std::uint32_t& frameParity, LogSink& log, const std::function<void()>& shown = {});

}  // namespace render
