#pragma once

#include <memory>

#include "math/vector.hpp"
#include "scene/animation_schedule.hpp"

namespace sound {
class SoundSystem;
class SceneSounds;
}  // namespace sound

namespace scene {

// What the scene asks of its sound. This one is the silent scene's: every cue does nothing and the
// crow makes no calls; a scene with sound gets one that plays them.
class SceneSound {
  public:
    virtual ~SceneSound() = default;

    // The frame's sound cues, before anything else of the frame moves.
    virtual void frameCues(float /*elapsedMs*/) {}
    virtual void crowCall(sound::SoundId /*id*/) {}
    virtual void explosion() {}
    // The listener at the camera's eye, facing along (yaw, pitch) in degrees.
    virtual void listener(const math::Vector3& /*eye*/, float /*yawDegrees*/, float /*pitchDegrees*/) {}
    virtual void batPosition(const math::Vector3& /*position*/) {}
    // The crow's three calls as the sounds now stand (kNoSound before they are loaded).
    virtual AnimationSchedule::CrowCalls crowCalls() const { return {}; }
};

// The scene's sound through `system` and `sounds`; the silent one when either is missing.
std::unique_ptr<SceneSound> makeSceneSound(sound::SoundSystem* system, sound::SceneSounds* sounds);

}  // namespace scene
