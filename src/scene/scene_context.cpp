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
    return c;
}

}  // namespace scene
