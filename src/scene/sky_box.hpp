#pragma once

#include <array>
#include <string_view>

#include "effects/renderer.hpp"
#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/scene_context.hpp"

namespace scene {

// The night sky and the far horizon: a box round the eye, drawn first with the view's translation
// removed, so that it turns with the camera but never comes closer.
class SkyBox {
  public:
    static constexpr int kMaxSets = 10;
    static constexpr int kFaces = 6;
    static constexpr int kVertexCount = 36;
    // Slot order of the faces in buffer order: +z, -z, -x, +x, top, bottom.
    static constexpr std::array<int, kFaces> kFaceSlots = {2, 5, 3, 4, 1, 0};
    // The order the face pictures are made in.
    static constexpr std::array<int, kFaces> kLoadOrder = {2, 5, 3, 4, 1, 0};

    // The 36 vertices, two triangles per face, faces in buffer order.
    static std::array<render::LitVertex, kVertexCount> vertices();

    // The scene's sky from the context: the buffer in its pool, one set of faces (the night sky
    // above and below, the horizon round about) at full brightness, and their pictures.
    void load(SceneContext& context);
    // The buffer lives in the pool and the pictures in the texture manager, which both keep them
    // over a reset: nothing to make again.
    void restore(gfx::Device&, SceneContext&) {}
    // The sky stands still.
    void update(float) {}
    void draw(const effects::Renderer& r, int set) const { draw(r.device, r.pool, r.textures, set); }
    // Creates and fills the vertex buffer in the pool.
    gfx::Result create(render::BufferPool& pool);
    // Sets the path of one face slot of set 0 and makes set 0 count.
    void setFacePath(int slot, std::string_view path);
    void setSetCount(int count);
    void setBrightness(int value) { brightness_ = value; }
    // Makes every face picture of every set in use; a missing file leaves its face untextured.
    void loadTextures(SceneContext& context);
    // Draws set `set` with the view's translation removed; the view is put back afterwards.
    void draw(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures, int set) const;

    int setCount() const { return setCount_; }
    const render::TextureRef& face(int set, int slot) const;
    render::VertexBufferHandle buffer() const { return buffer_; }

  private:
    render::VertexBufferHandle buffer_ = render::kNoBuffer;
    int setCount_ = 0;
    int brightness_ = 255;  // kept for the editing tools; the sky is drawn unshaded
    std::array<std::array<render::TextureRef, kFaces>, kMaxSets> sets_{};
};

}  // namespace scene
