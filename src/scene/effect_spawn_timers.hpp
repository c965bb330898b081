#pragma once

#include "effects/effect_set.hpp"
#include "platform/gfx/device.hpp"
#include "scene/scene_context.hpp"
#include "scene/scene_map.hpp"

namespace scene {

// The clocks that feed the effects: a round of skull fire from every skull of the map, a round of
// chimney smoke and a round of fog, each on its own interval. A step that passes several
// intervals fires a round for each.
class EffectSpawnTimers {
  public:
    static constexpr float kSkullFireInterval = 0.25f;
    static constexpr float kSmokeInterval = 20.0f;
    static constexpr float kFogInterval = 100.0f;
    static constexpr int kFogSpawnsPerRound = 20;

    EffectSpawnTimers(effects::EffectSet& effects, const SceneMap& map) : effects_(effects), map_(map) {}

    // The clocks run from the first frame on; nothing to read.
    void load(SceneContext&) {}
    void restore(gfx::Device&, SceneContext&) {}
    // Counts every clock down by `step` and fires the rounds that fall due, skull fire first.
    void update(float step);

    float timeToSkullFire() const { return skullFire_; }
    float timeToSmoke() const { return smoke_; }
    float timeToFog() const { return fog_; }

  private:
    effects::EffectSet& effects_;
    const SceneMap& map_;
    float skullFire_ = 0.0f;
    float smoke_ = 0.0f;
    float fog_ = 0.0f;
};

}  // namespace scene
