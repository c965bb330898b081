/*
 * Carries the scene's sound cues to the sound system, or swallows them when there is none. The
 * factory at the end chooses once between the forwarding class and the silent base class, so
 * callers can send every cue without testing for sound. Positions are converted to the sound
 * module's own vector type on the way.
 */
#include "scene/scene_sound.hpp"

#include "sound/scene_sounds.hpp"

namespace scene {

namespace {

sound::Vec3 toSound(const math::Vector3& v) {
    return {v.x, v.y, v.z};
}

class PlayingSceneSound final : public SceneSound {
  public:
    PlayingSceneSound(sound::SoundSystem& system, sound::SceneSounds& sounds)
        : system_(system), sounds_(sounds) {}

    void frameCues(float elapsedMs) override { sounds_.frameCues(system_, elapsedMs); }
    void crowCall(sound::SoundId id) override { sounds_.crowCall(system_, id); }
    void explosion() override { sounds_.explosion(system_); }
    void listener(const math::Vector3& eye, float yawDegrees, float pitchDegrees) override {
        sounds_.listener(system_, toSound(eye), yawDegrees, pitchDegrees);
    }
    void batPosition(const math::Vector3& position) override {
        sounds_.batPosition(system_, toSound(position));
    }
    // Read afresh at each call and not kept, so identifiers that change after construction are
    // picked up.
    AnimationSchedule::CrowCalls crowCalls() const override {
        const sound::SceneSoundIds& ids = sounds_.ids();
        return {ids.crowVocal, ids.crowSp1, ids.crowSp2};
    }

  private:
    // Both are borrowed: they must outlive this object.
    sound::SoundSystem& system_;
    sound::SceneSounds& sounds_;
};

}  // namespace

std::unique_ptr<SceneSound> makeSceneSound(sound::SoundSystem* system, sound::SceneSounds* sounds) {
    if (system == nullptr || sounds == nullptr) {
        return std::make_unique<SceneSound>();
    }
    return std::make_unique<PlayingSceneSound>(*system, *sounds);
}

}  // namespace scene
