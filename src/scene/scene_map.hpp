#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "effects/renderer.hpp"
#include "math/frustum.hpp"
#include "math/vector.hpp"
#include "model/model.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "scene/camera_track_set.hpp"
#include "scene/emp_format.hpp"
#include "scene/mesh_read_ahead.hpp"
#include "scene/scene_context.hpp"
#include "scene/track_follower.hpp"

namespace scene {

struct MapModelSlot {
    std::string meshFile;
    std::string animationFile;
    std::int32_t alphaReference = 0;
    model::Model model;
};

// One placed object of the map: what the file gives, then its state on its track.
struct MapObject {
    emp::Object placement;
    float animationTime = 0.0f;  // milliseconds
    // The object's own copy of the shared cursor, loaded before and taken back after each advance;
    // its eye is the path position.
    TrackFollower follow;
    math::Vector3 extraAngles;
    bool active = false;  // its map shot is playing
};

// Most of what is seen: the environment, the moon and the flyers, placed by the map file and
// moved along the camera tracks.
class SceneMap {
  public:
    // The far pass draws, right after the sky, every follower any part of whose box lies beyond
    // the far plane, brought within it along its lines of sight; the other two passes leave those
    // out. The scene clears depth after it, so far flyers stay behind all of the village.
    enum Pass : int { kOpaquePass = 0, kTransparentPass = 1, kFarPass = 2 };
    static constexpr float kSkullEyeSize = 6.0f;

    // Empties the map, builds the eye quad and makes the eye texture.
    void initialise(SceneContext& context);
    void setTracks(CameraTrackSet* tracks) { tracks_ = tracks; }
    // Parses the map and loads each slot's mesh, textures and animation. A file that breaks the
    // rules is refused whole (one log line) and the map stays empty. False when refused.
    bool load(std::span<const std::uint8_t> bytes, SceneContext& context);
    // The map of the context's archive, every object's shot inactive; empty (after initialise)
    // when the archive has none.
    void load(SceneContext& context);
    // The archive paths of the meshes of the context's map, in the order load(context) reads
    // them; none for a map that cannot be read (load refuses it).
    static std::vector<std::string> meshPaths(SceneContext& context);
    // The models live in the pool and the texture manager, which keep them over a reset: nothing
    // to make again.
    void restore(gfx::Device&, SceneContext&) {}

    // Moves the followers along their tracks and runs every animation clock by `step`.
    void update(float step);
    // One of the two passes; `frustum` culls the models' parts.
    void draw(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
              const math::Frustum& frustum, int pass);
    void draw(const effects::Renderer& r, const math::Frustum& frustum, int pass) {
        draw(r.device, r.pool, r.textures, frustum, pass);
    }

    int objectCount() const { return objectCount_; }
    int slotCount() const { return slotCount_; }
    MapObject* object(int index);
    const MapObject* object(int index) const;
    MapModelSlot* slot(int index);
    const MapModelSlot* slot(int index) const;
    // True when the object moves along a track the set holds.
    bool follows(const MapObject& o) const;

    bool playing = true;
    bool editMode = false;
    int selectedObject = -1;
    const render::TextureRef& eyeTexture() const { return eyeTexture_; }

  private:
    void loadSlot(MapModelSlot& slot, SceneContext& context);
    void advanceAnimation(MapObject& o, float step);
    void placeModel(MapObject& o, model::Model& m);
    void drawObjects(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                     const math::Frustum& frustum, int pass, bool far);
    void drawGhost(gfx::Device& device, const MapObject& o, model::Model& m, const math::Frustum& frustum,
                   float factor);
    void drawSkullEyes(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                       const model::Model& m, float factor);
    void drawEye(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                 const math::Vector3& at, float size, std::uint8_t alpha);

    std::array<MapObject, emp::kMaxObjects> objects_{};
    int objectCount_ = 0;
    std::array<MapModelSlot, emp::kMaxSlots> slots_{};
    int slotCount_ = 0;
    CameraTrackSet* tracks_ = nullptr;
    render::VertexBufferHandle eyeQuad_ = render::kNoBuffer;
    render::TextureRef eyeTexture_;
};

}  // namespace scene
