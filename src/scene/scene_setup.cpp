#include <string_view>
#include <vector>

#include "effects/scene_textures.hpp"
#include "math/random.hpp"
#include "scene/creatures.hpp"
#include "scene/emp_format.hpp"
#include "scene/evd_format.hpp"
#include "scene/night_scene.hpp"

namespace scene {

namespace {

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

// Loads the creature's mesh, textures and clips and stands it in its place; its clip schedule
// starts afresh when it has one.
void loadCreature(model::Model& m, AnimationSchedule* schedule, const creatures::Creature& c,
                  SceneContext& context, const SceneSound& sound) {
    std::vector<std::uint8_t> bytes;
    if (context.pool != nullptr && context.extract(c.mesh, bytes) &&
        gfx::succeeded(m.loadModel(c.mesh, bytes, *context.pool)) && context.textures != nullptr) {
        m.loadModelTextures(*context.textures, context.archive);
    }
    if (c.alphaReference != 0) {
        m.alphaReference = c.alphaReference;
    }
    m.fitSizeY(c.height);
    m.setRotation(turnOf(c));
    m.setPosition(c.at.x, c.at.y, c.at.z);
    for (std::string_view path : c.clips) {
        if (context.extract(path, bytes)) {
            m.loadAnimation(path, bytes);
        }
    }
    if (c.firstClip >= 0) {
        m.selectAnimation(c.firstClip);
    }
    if (schedule != nullptr && !c.schedule.empty()) {
        schedule->build(c.schedule, sound.crowCalls(), context.random);
    }
}

}  // namespace

void NightScene::loadCreatures() {
    static_assert(creatures::kSkeletons.size() == kSkeletons);
    loadCreature(crow, &crowSchedule, creatures::kCrow, context_, *sound_);
    for (std::size_t i = 0; i < creatures::kSkeletons.size(); ++i) {
        loadCreature(skeletons[i], nullptr, creatures::kSkeletons[i], context_, *sound_);
    }
    loadCreature(pumpkin, &pumpkinSchedule, creatures::kPumpkin, context_, *sound_);
}

effects::EffectsContext NightScene::effectsContext() const {
    return {context_.pool, effects::RandomSource(context_.random)};
}

void NightScene::restoreDeviceObjects(gfx::Device& device) {
    device_ = &device;
    sky.restore(device, context_);
    map.restore(device, context_);
    effects.restore(device, effectsContext());
    eyes.restore(device, effectsContext());
    transition.restore(device, context_);
}

int NightScene::loadScene(gfx::Device& device, SceneContext& context, std::uint32_t seed) {
    math::srand(seed);
    context_ = context;
    sound_ = context_.sound();
    if (!context_.random) {
        context_.random = [] { return math::frand(); };
    }
    loadCreatures();
    eyes.load(effectsContext());
    effects.load(effectsContext());
    sky.load(context_);
    transition.load(context_);
    restoreDeviceObjects(device);
    loadTracksAndMap();
    return 0;
}

void NightScene::loadEffectTextures(render::TextureManager& textures, media::ResourceView& archive) {
    effects::loadSceneTextures(effects, eyes, textures, archive);
}

void NightScene::releaseDeviceObjects() {
    transition.release();
    device_ = nullptr;
}

void NightScene::soundsLoaded() {
    crowSchedule.build(creatures::kCrow.schedule, sound_->crowCalls(), context_.random);
}

}  // namespace scene
