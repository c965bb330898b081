#pragma once

#include <cstdint>

#include "effects/effect_set.hpp"
#include "math/frustum.hpp"
#include "math/vector.hpp"
#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"
#include "scene/night_scene.hpp"

namespace scene {

// The few writes a test makes to a loaded scene to stage what it checks; everything else it reads
// through the scene's own accessors.
struct NightSceneSeam {
    // Planes of 0: every point is inside, so the next draw shows the whole scene.
    static void openFrustum(NightScene& s) { s.frustum = math::Frustum{}; }
    static void shake(NightScene& s, float amount, float direction) {
        s.shakeAmount = amount;
        s.shakeDirection = direction;
    }
    static void throwSparks(NightScene& s, int colours) { s.effects.throwSparks(colours); }
    static void skullFireRound(NightScene& s, const math::Vector3& at, float yaw) {
        s.effects.skullFireRound(at, yaw);
    }
    // The number of viewports of particles above which the fog, fire and sparks go through the
    // half-size layer (0: always, infinity: never).
    static void halfSizeEffectsAbove(NightScene& s, double screens) { s.halfSizeEffectsAbove_ = screens; }
    static std::uint32_t effectsLayersAdded(const NightScene& s) { return s.effectsLayer.timesAdded(); }
    static effects::ParticleSystem& emitter(NightScene& s, effects::Emitter e) {
        return s.effects.emitter(e);
    }
    static void setMapObjectKind(NightScene& s, int object, std::int32_t kind) {
        s.map.object(object)->placement.kind = kind;
    }
    static void updateMap(NightScene& s, float step) { s.map.update(step); }
    static void drawMapPass(NightScene& s, gfx::Device& device, render::BufferPool& pool,
                            render::TextureManager& textures, const math::Frustum& frustum, int pass) {
        s.map.draw(device, pool, textures, frustum, pass);
    }
    static void setCurrentTrack(NightScene& s, int track) { s.tracks.cursor().currentTrack = track; }
};

}  // namespace scene
