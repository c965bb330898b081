#pragma once

#include <cstdint>
#include <string>

#include "model/model.hpp"

namespace model {

// What the developer's model view shows: one mesh of the scene archive, optionally one of its
// motions, on a plain backdrop.
struct ModelViewRequest {
    std::string meshPath = "Meshes/Crow.emd";
    std::string motionPath;               // empty: the rest pose
    float height = 100.0f;                // fitSizeY, as the scene gives its creatures
    std::uint32_t alphaReference = 150;   // the crow's and the pumpkin's
    std::uint32_t backdrop = 0xFF2E3440;  // opaque ARGB
    float zoom = 1.0f;                    // 1 shows all of the model; 2 comes twice as close
};

// Shows a model the way the scene will draw it, for checking a creature frame by frame. The scene
// that prepares the draw states does not exist here, so the viewer sets them itself: the device
// state of every reset, a view round the model and the frustum from it, stage 1 modulating the
// current colour with coordinate set 1, depth on, lighting on, counter-clockwise faces culled as
// after the scene's first frame.
class ModelViewer {
  public:
    // Loads mesh, textures and motion from the archive in `archive`. False when the mesh or the
    // named motion cannot be loaded.
    bool load(const ModelViewRequest& request, render::BufferPool& pool, render::TextureManager& textures,
              media::ResourceView& archive);
    // One frame `timeMs` into the motion, the camera `yawDegrees` round the model (0 in front of
    // it, on its -z side) and a little above, at a distance that shows all of it. Between
    // beginScene and endScene; the caller presents.
    void drawFrame(gfx::Device& device, float timeMs, float yawDegrees);

    Model& model() { return model_; }
    // The view and projection of the last frame, for projecting the model's bounds.
    const math::Matrix& view() const { return view_; }

  private:
    ModelViewRequest request_;
    Model model_;
    math::Matrix view_ = math::Matrix::identity();
};

}  // namespace model
