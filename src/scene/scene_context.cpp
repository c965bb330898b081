/*
 * Gives the scene's objects their services through one context, with fallbacks for some that may
 * be absent: an empty random function falls back to math::frand(), and an empty log drops the
 * line. loadModel() prefers the mesh parsed ahead and otherwise extracts the entry on the calling
 * thread.
 */
#include "scene/scene_context.hpp"

#include <utility>

#include "math/random.hpp"
#include "media/media_archive.hpp"

namespace scene {

float SceneContext::frand() const {
    return random ? random() : math::frand();
}

std::unique_ptr<SceneSound> SceneContext::sound() const {
    return makeSceneSound(soundSystem, sounds);
}

void SceneContext::write(std::string_view line) const {
    if (log) {
        log(line);
    }
}

bool SceneContext::extract(std::string_view path, std::vector<std::uint8_t>& out) {
    std::uint32_t size = 0;
    archive.offset = 0;
    return media::mediaArchive().extract(out, size, path, archive, nullptr) == 1;
}

bool SceneContext::loadModel(std::string_view path, model::Model& model) {
    if (pool == nullptr) {
        return false;
    }
    bool extracted = false;
    bool parsed = false;
    model::MeshData mesh;
    // take() answering true settles the matter: an entry the worker could not extract fails here
    // and is not tried again.
    if (meshes != nullptr && meshes->take(path, extracted, mesh, parsed)) {
        return extracted && gfx::succeeded(model.loadModel(std::move(mesh), parsed, *pool));
    }
    std::vector<std::uint8_t> bytes;
    return extract(path, bytes) && gfx::succeeded(model.loadModel(path, bytes, *pool));
}

SceneContext saverContext(sound::SoundSystem* system, sound::SceneSounds* sounds,
                          std::function<void(std::string_view)> log) {
    SceneContext c;
    c.pool = &render::bufferPool();
    c.textures = &render::textureManager();
    media::openMediaResource(c.archive, media::resource_id::kSceneArchive);
    c.soundSystem = system;
    c.sounds = sounds;
    c.random = [] { return math::frand(); };
    c.log = std::move(log);
    // meshes is still null here, so loadModel() extracts entries itself until a read-ahead is set.
    return c;
}

}  // namespace scene
