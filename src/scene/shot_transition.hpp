#pragma once

#include <cstdint>

#include "effects/renderer.hpp"
#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "scene/scene_context.hpp"

namespace scene {

// The cross-fade between shots: the last view of the old shot, rendered into a picture of its own,
// laid over the new shot with falling opacity.
class ShotTransition {
  public:
    static constexpr std::uint32_t kSize = 1024;
    enum Direction : int { kFadingOut = 0, kFadingIn = 1 };

    // Creates the snapshot picture in `format` with its depth surface, and the quad. E_FAIL only
    // when the quad cannot be made; without a snapshot the scene cuts hard.
    gfx::Result create(gfx::Device& device, render::BufferPool& pool, gfx::Format format);
    // After set-up and after every device reset: the snapshot again, in the render target's format,
    // with the quad in the context's pool. Nothing without a pool.
    void restore(gfx::Device& device, SceneContext& context);
    // At set-up: no fade under way, and a cut fades out at 30 a unit.
    void load(SceneContext& context);
    // Fades out by `step` while a fade-out is under way.
    void update(float step);
    void draw(const effects::Renderer& r) { draw(r.device, r.pool); }
    // Lets go of the snapshot and its depth surface (before a reset or at teardown).
    void release();

    void start();
    void fade(float step);
    // Lays the snapshot over the frame, weighted by alpha; nothing at alpha 0.
    void draw(gfx::Device& device, render::BufferPool& pool);

    // True when a snapshot can be rendered; false gives hard cuts.
    bool available() const { return snapshot_ != nullptr && depth_ != nullptr; }
    // Points the device at the snapshot and its depth surface, keeping what was there for
    // `endCapture`. False, with nothing changed, when there is no snapshot.
    bool beginCapture(gfx::Device& device);
    void endCapture(gfx::Device& device);

    float alpha = 0.0f;
    float fadeRate = 20.0f;
    int direction = kFadingIn;
    std::uint8_t red = 255, green = 255, blue = 255;

    const gfx::TexturePtr& snapshot() const { return snapshot_; }
    render::VertexBufferHandle quad() const { return quad_; }

  private:
    gfx::TexturePtr snapshot_;
    gfx::SurfacePtr depth_;
    gfx::SurfacePtr savedTarget_;
    gfx::SurfacePtr savedDepth_;
    render::VertexBufferHandle quad_ = render::kNoBuffer;
};

}  // namespace scene
