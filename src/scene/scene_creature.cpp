/*
 * Stands a creature in its place from its row and plays its clips. load() keeps a pointer to the
 * context, which must outlive the creature's use of it, because rebuildSchedule() and update()
 * pass its random source to the schedule.
 */
#include "scene/scene_creature.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace scene {

namespace {

// Writes a turn about the y axis from the row's stored cosine and sine: cosine 0 and sine 1 give a
// first row of 0, 0, 1 and a third row of -1, 0, 0.
math::Matrix turnOf(const creatures::Creature& c) {
    math::Matrix r = math::identity();
    if (c.turned) {
        r.m[0][0] = c.turn.cos;
        r.m[0][2] = c.turn.sin;
        r.m[2][0] = -c.turn.sin;
        r.m[2][2] = c.turn.cos;
    }
    return r;
}

}  // namespace

void SceneCreature::loadModel(SceneContext& context) {
    const creatures::Creature& c = *row_;
    std::vector<std::uint8_t> bytes;
    if (context.loadModel(c.mesh, model_) && context.textures != nullptr) {
        model_.loadModelTextures(*context.textures, context.archive);
    }
    // Zero in the row leaves the model's own reference as it is.
    if (c.alphaReference != 0) {
        model_.alphaReference = c.alphaReference;
    }
    model_.fitSizeY(c.height);
    model_.setRotation(turnOf(c));
    model_.setPosition(c.at.x, c.at.y, c.at.z);
    for (std::string_view path : c.clips) {
        if (context.extract(path, bytes)) {
            model_.loadAnimation(path, bytes);
        }
    }
    if (c.firstClip >= 0) {
        model_.selectAnimation(c.firstClip);
    }
}

void SceneCreature::load(SceneContext& context) {
    context_ = &context;
    loadModel(context);
    rebuildSchedule();
}

void SceneCreature::rebuildSchedule() {
    if (context_ != nullptr && !row_->schedule.empty()) {
        schedule_.build(row_->schedule, (*sound_)->crowCalls(), context_->random);
    }
}

void SceneCreature::update(float ms) {
    if (context_ == nullptr) {
        return;  // not loaded: no schedule to play
    }
    schedule_.play(model_, ms, context_->random, [this](sound::SoundId id) { (*sound_)->crowCall(id); });
}

}  // namespace scene
