/*
 * Brings the scene up and lets its device objects go again. loadScene keeps a copy of the context,
 * fills its gaps, loads the parts, restores them on the device and reads the tracks and the map
 * last. Meshes are read ahead of their use through meshes_, which the kept context then points to.
 * After a device reset, restoreDeviceObjects does its share again without the loading.
 */
#include <string_view>
#include <vector>

#include "effects/scene_textures.hpp"
#include "math/random.hpp"
#include "scene/creatures.hpp"
#include "scene/emp_format.hpp"
#include "scene/evd_format.hpp"
#include "scene/night_scene.hpp"

namespace scene {

void NightScene::loadCreatures() {
    // Stops the build when the skeleton table and the kSkeletons bound differ in length.
    static_assert(creatures::kSkeletons.size() == kSkeletons);
    crow.load(context_);
    for (SceneCreature& skeleton : skeletons) {
        skeleton.load(context_);
    }
    pumpkin.load(context_);
}

effects::EffectsContext NightScene::effectsContext() const {
    return {context_.pool, effects::RandomSource(context_.random)};
}

void NightScene::restoreDeviceObjects(gfx::Device& device) {
    device_ = &device;
    crow.restore(device, context_);
    for (SceneCreature& skeleton : skeletons) {
        skeleton.restore(device, context_);
    }
    pumpkin.restore(device, context_);
    sky.restore(device, context_);
    map.restore(device, context_);
    effects.restore(device, effectsContext());
    spawns.restore(device, context_);
    eyes.restore(device, effectsContext());
    transition.restore(device, context_);
    effectsLayer.release();
}

// Lists the meshes in the order loading asks for them: crow, skeletons, pumpkin, then the map's
// slots.
void NightScene::readAhead(SceneContext& context) {
    std::vector<std::string> paths;
    paths.emplace_back(crow.row().mesh);
    for (const SceneCreature& skeleton : skeletons) {
        paths.emplace_back(skeleton.row().mesh);
    }
    paths.emplace_back(pumpkin.row().mesh);
    for (std::string& p : SceneMap::meshPaths(context)) {
        paths.push_back(std::move(p));
    }
    // The reader owns a copy of the context, so it does not depend on the caller's object staying
    // alive.
    meshes_.start(std::move(paths),
                  [source = context](std::string_view path, std::vector<std::uint8_t>& out) mutable {
                      return source.extract(path, out);
                  });
}

int NightScene::loadScene(gfx::Device& device, SceneContext& context, std::uint32_t seed) {
    math::srand(seed);
    context_ = context;
    // Skipped when a caller has already started the read-ahead.
    if (!meshes_.active()) {
        readAhead(context_);
    }
    context_.meshes = &meshes_;
    sound_ = context_.sound();
    // Must be settled before the loads below, since effectsContext wraps this source.
    if (!context_.random) {
        context_.random = [] { return math::frand(); };
    }
    loadCreatures();
    eyes.load(effectsContext());
    effects.load(effectsContext());
    spawns.load(context_);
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
    effectsLayer.release();
    // Makes renderTransitionSnapshot return at once until a device is set again.
    device_ = nullptr;
}

void NightScene::soundsLoaded() {
    crow.rebuildSchedule();
}

}  // namespace scene
