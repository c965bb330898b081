#pragma once

#include <memory>

#include "effects/renderer.hpp"
#include "math/frustum.hpp"
#include "model/model.hpp"
#include "platform/gfx/device.hpp"
#include "scene/animation_schedule.hpp"
#include "scene/creatures.hpp"
#include "scene/scene_context.hpp"
#include "scene/scene_sound.hpp"

namespace scene {

// One creature of the scene as its row describes it: the model standing in its place and, when
// the row has a schedule, the shuffled clips it plays with the calls they make.
class SceneCreature {
  public:
    // `sound` is the scene's sound holder, read when the creature calls: the scene replaces its
    // sound on every load.
    SceneCreature(const creatures::Creature& row, const std::unique_ptr<SceneSound>& sound)
        : row_(&row), sound_(&sound) {}
    const creatures::Creature& row() const { return *row_; }

    // The mesh, textures and clips from the context's archive, stood in place; the schedule starts
    // afresh with the calls as the sound now has them. The context is kept for the schedule's
    // random draws.
    void load(SceneContext& context);
    // The model's buffers live in the shared pool, which survives a reset.
    void restore(gfx::Device&, SceneContext&) {}
    // Plays the schedule on by `ms`, the clips' own unit.
    void update(float ms);
    void draw(const effects::Renderer& r, const math::Frustum& frustum) {
        model_.drawModel(r.device, frustum);
    }
    // Builds the schedule again with the calls as the sound now has them.
    void rebuildSchedule();

    const model::Model& model() const { return model_; }
    const AnimationSchedule& schedule() const { return schedule_; }

  private:
    void loadModel(SceneContext& context);

    const creatures::Creature* row_;
    const std::unique_ptr<SceneSound>* sound_;
    SceneContext* context_ = nullptr;
    model::Model model_;
    AnimationSchedule schedule_;
};

}  // namespace scene
