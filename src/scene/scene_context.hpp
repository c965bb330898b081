#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "media/resources.hpp"
#include "model/model.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "scene/mesh_read_ahead.hpp"
#include "scene/scene_sound.hpp"

namespace scene {

// What the scene's objects are given instead of reaching for the process's single instances:
// the geometry pool, the textures, the scene archive, the sound, the random source and the log.
struct SceneContext {
    render::BufferPool* pool = nullptr;
    render::TextureManager* textures = nullptr;
    media::ResourceView archive;
    sound::SoundSystem* soundSystem = nullptr;  // null: the scene runs silent
    sound::SceneSounds* sounds = nullptr;
    std::function<float()> random;
    std::function<void(std::string_view)> log;
    MeshReadAhead* meshes = nullptr;  // meshes unpacked and parsed ahead, taken in their order

    float frand() const;
    // The scene's sound: silent when the context has no sound system or no scene sounds.
    std::unique_ptr<SceneSound> sound() const;
    void write(std::string_view line) const;
    // The archive entry at `path` ("Meshes/Crow.emd"); false, with `out` empty, when it is missing
    // or does not unpack.
    bool extract(std::string_view path, std::vector<std::uint8_t>& out);
    // Loads the mesh at `path` into `model` with the context's pool, as read ahead when it was;
    // false when there is no pool, the entry is missing or the mesh is refused. A missing entry
    // leaves the model as it was.
    bool loadModel(std::string_view path, model::Model& model);
};

// The context of the running saver: the shared pool and texture manager, archive 453, the
// process's random generator and the given log.
SceneContext saverContext(sound::SoundSystem* system, sound::SceneSounds* sounds,
                          std::function<void(std::string_view)> log);

}  // namespace scene
