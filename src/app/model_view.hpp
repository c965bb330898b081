#pragma once

#include <cstdint>
#include <string>

#include "app/command_line.hpp"
#include "math/matrix.hpp"
#include "math/vector.hpp"
#include "media/resources.hpp"
#include "model/model.hpp"
#include "platform/gfx/device.hpp"
#include "scene/sky_box.hpp"

namespace render {
class BufferPool;
class TextureManager;
}  // namespace render

namespace app {

// What the model view shows: one mesh of the scene archive, optionally one of its motions, on a
// plain backdrop.
struct ModelViewRequest {
    std::string meshPath = "Meshes/Crow.emd";
    std::string motionPath;               // empty: the rest pose
    float height = 100.0f;                // fitSizeY, as the scene gives its creatures
    std::uint32_t alphaReference = 150;   // the crow's and the pumpkin's
    std::uint32_t backdrop = 0xFF2E3440;  // opaque ARGB
    float zoom = 1.0f;                    // 1 shows all of the model; 2 comes twice as close
    // A view from a point of the world at another, the model placed and drawn as the scene's map
    // draws its plain objects (unlit, stage 1 the light map), in place of the orbit round it.
    bool worldView = false;
    math::Vector3 eye{};
    math::Vector3 lookAt{};
    math::Vector3 position{};  // the model's box centre in the world view
    bool sky = true;           // the world view draws the scene's sky behind the model
};

// Where the scene's map places the meshes it draws as plain objects (the environment at its box
// centre and height, the moon), for the world view; false for other meshes.
bool mapPlacement(const std::string& meshPath, ModelViewRequest& request);

// The developer's model view (--show-model): a model drawn the way the scene will draw it, in place
// of the scene's frame, for checking a creature frame by frame. It sets the draw states itself: the
// scene's device state of every reset, a view round the model and the frustum from it, stage 1
// modulating the current colour with coordinate set 1, depth on, lighting on, counter-clockwise
// faces culled as after the scene's first frame.
class ModelView {
  public:
    void configure(const DeveloperSwitches& switches);
    bool active() const { return active_; }

    // Loads the mesh, its textures and the motion from the executable's scene archive into the
    // shared pool and texture manager. False, with the reason in `error`, when a file is not in
    // the archive or does not load.
    bool load(std::string& error);
    // The same from `archive` into `pool` and `textures`; false when the mesh or the named
    // motion cannot be loaded.
    bool load(const ModelViewRequest& request, render::BufferPool& pool, render::TextureManager& textures,
              media::ResourceView& archive);

    // One whole frame `timeMs` into the motion, presented.
    void drawFrame(gfx::Device& device, std::uint32_t timeMs);
    // The frame's drawing `timeMs` into the motion, the camera `yawDegrees` round the model (0 in
    // front of it, on its -z side) and a little above, at a distance that shows all of it.
    // Between beginScene and endScene; the caller presents.
    void drawScene(gfx::Device& device, float timeMs, float yawDegrees);

    model::Model& model() { return model_; }
    // The view of the last frame, for projecting the model's bounds.
    const math::Matrix& view() const { return view_; }

  private:
    void placeCamera(gfx::Device& device, float yawDegrees);

    bool active_ = false;
    float yawDegrees_ = 0.0f;
    ModelViewRequest request_;
    model::Model model_;
    // The world view draws the scene's sky behind the model, as the scene does.
    scene::SkyBox sky_;
    render::BufferPool* pool_ = nullptr;
    render::TextureManager* textures_ = nullptr;
    math::Matrix view_ = math::Matrix::identity();
};

}  // namespace app
