/*
 * Turns elapsed scene steps into spawn rounds for the effects; the clocks start at 0, so the first
 * positive step fires all three.
 */
#include "scene/effect_spawn_timers.hpp"

#include "scene/emp_format.hpp"

namespace scene {

void EffectSpawnTimers::update(float step) {
    skullFire_ -= step;
    while (skullFire_ < 0.0f) {
        // Adding the interval keeps the overshoot: from 0.1, a step of 0.5 leaves -0.4, two rounds
        // fire and 0.1 remains.
        skullFire_ += kSkullFireInterval;
        for (int i = 0; i < map_.objectCount(); ++i) {
            const MapObject* o = map_.object(i);
            if (o->placement.kind == emp::kKindSkull) {
                effects_.skullFireRound(o->follow.eye, o->follow.yaw);
            }
        }
    }
    smoke_ -= step;
    while (smoke_ < 0.0f) {
        smoke_ += kSmokeInterval;
        effects_.smokeRound();
    }
    fog_ -= step;
    while (fog_ < 0.0f) {
        fog_ += kFogInterval;
        for (int i = 0; i < kFogSpawnsPerRound; ++i) {
            effects_.fogSpawn();
        }
    }
}

}  // namespace scene
