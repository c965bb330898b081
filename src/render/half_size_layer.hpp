#pragma once

#include <cstdint>

#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"

namespace render {

// A part of the viewport in its pixels, from the left and top edges; empty unless left < right and
// top < bottom.
struct ViewportArea {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool empty() const { return !(left < right) || !(top < bottom); }
    // Grown to hold the rectangle from (l, t) to (r, b).
    void add(float l, float t, float r, float b);
};

// Draws of world-space geometry that only add light, done at half the target's width and height and then
// added over the frame, enlarged with linear filtering. Light that is added (a blend whose destination factor
// is One) sums the same in any order, so drawing it apart over black and adding the sum gives the picture it
// would have given, softer by one full-size pixel, for a quarter of the pixels shaded. The half-size target
// holds a copy of the frame's depth, so what the frame hides stays hidden.
class HalfSizeLayer {
  public:
    // Points the device at the half-size target, cleared to black, with the frame's depth and the
    // viewport halved. False when that cannot be done (the device copies no depth, the current
    // blend does not add, a target cannot be made): then nothing changed and the caller draws at
    // full size.
    bool begin(gfx::Device& device, BufferPool& pool);
    // Back to the frame's target and viewport, and the layer added over it within `area` (the
    // part of the viewport the draws could have reached; nothing when it is empty). The render
    // and stage states it uses are put back as they were; stage 0 is left without a texture and
    // the stream and vertex format of the added quad stay set.
    void end(gfx::Device& device, BufferPool& pool, const ViewportArea& area);
    // Lets go of the device's objects; the next begin makes them again.
    void release();

    // Between a begin that gave true and its end.
    bool active() const { return active_; }
    // How many times end has added the layer over a frame.
    std::uint32_t timesAdded() const { return timesAdded_; }

  private:
    bool makeTargets(gfx::Device& device, std::uint32_t width, std::uint32_t height, gfx::Format colour,
                     gfx::Format depth);
    void restoreTarget(gfx::Device& device);

    gfx::TexturePtr colour_;
    gfx::SurfacePtr colourLevel_;
    gfx::SurfacePtr depth_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    gfx::Format colourFormat_ = gfx::Format::Unknown;
    gfx::Format depthFormat_ = gfx::Format::Unknown;
    VertexBufferHandle quad_;

    gfx::SurfacePtr savedTarget_;
    gfx::SurfacePtr savedDepth_;
    gfx::Viewport savedViewport_;
    gfx::Viewport layerViewport_;
    bool active_ = false;
    std::uint32_t timesAdded_ = 0;
    // A device that copies no depth keeps saying so: asked once until the next release.
    bool unavailable_ = false;
};

}  // namespace render
