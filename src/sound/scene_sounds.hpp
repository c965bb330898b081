#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "sound/sound_source.hpp"
#include "sound/sound_system.hpp"

namespace sound {

// The three sound settings of the saver.
struct SoundSettings {
    bool music = false;
    bool sfx = false;
    std::int32_t musicVolume = 100;  // the output volume of all sound, effects included
};

// The scene's sound ids, -1 until loaded.
struct SceneSoundIds {
    SoundId expl = kNoSound;
    SoundId wolf1 = kNoSound;
    SoundId wolf2 = kNoSound;
    SoundId filin1 = kNoSound;
    SoundId filin2 = kNoSound;
    SoundId crowSp1 = kNoSound;
    SoundId crowSp2 = kNoSound;
    SoundId crowVocal = kNoSound;
    SoundId bat = kNoSound;
    SoundId music = kNoSound;  // in the stream list
};

// The scene's music and effects: loading them, and every cue with its numbers. The scene decides
// when a cue fires and supplies the positions.
class SceneSounds {
  public:
    using Random = std::function<float()>;
    using LogLine = std::function<void(std::string_view)>;

    // The music and the bat start this long after the first frame, so that nothing sounds over
    // the loading screen and the scene has settled.
    static constexpr float kStartDelayMs = 1500.0f;

    explicit SceneSounds(Random random);

    // Sound start-up, after the scene has loaded. The crows' clip schedule is built afresh by the
    // caller afterwards: it holds the crow ids, which exist only now.
    void startUp(SoundSystem& system, const SoundSettings& settings, void* mainWindow, SoundSource& source,
                 const LogLine& log);
    // startUp in two halves. The first opens the output and loads the music and the effects into
    // `system`, starting from `ids` (the ones held so far), and returns the ids; it touches nothing
    // of this object, so it may run on another thread while the scene loads, as long as nothing
    // else uses `system` meanwhile. The second, on the scene's thread, puts the ids in place and
    // logs the start-up.
    static SceneSoundIds openAndLoad(SoundSystem& system, const SoundSettings& settings, void* mainWindow,
                                     SoundSource& source, SceneSoundIds ids);
    void started(const SceneSoundIds& ids, const LogLine& log);
    // Sound teardown, before the device goes.
    void tearDown(SoundSystem& system, const SoundSettings& settings);

    // The frame's sound cues, in their order: the scene sound start once the start countdown has
    // run out, the bat fade-in, the ambient call timer.
    void frameCues(SoundSystem& system, float elapsedMs);
    void crowCall(SoundSystem& system, SoundId id);
    void explosion(SoundSystem& system);
    void batPosition(SoundSystem& system, const Vec3& position);
    // The listener at the camera's eye, facing along (yaw, pitch) in degrees; the shake is not in it.
    void listener(SoundSystem& system, const Vec3& eye, float yawDegrees, float pitchDegrees);
    // The listener from a view transform (row vectors, left-handed look-at): its eye, its forward
    // and its up axis. For frames that have a view but no camera of the scene behind it.
    void listenerFromView(SoundSystem& system, const float (&view)[4][4]);

    const SceneSoundIds& ids() const { return ids_; }
    std::array<SoundId, 4> ambientSounds() const {
        return {ids_.wolf1, ids_.wolf2, ids_.filin1, ids_.filin2};
    }
    bool started() const { return started_; }
    float batVolume() const { return batVolume_; }
    float ambientTimer() const { return ambientTimer_; }
    float ambientInterval() const { return ambientInterval_; }

  private:
    void sceneSoundStart(SoundSystem& system);
    void batFadeIn(SoundSystem& system, float elapsedMs, bool startFrame);
    void ambientCall(SoundSystem& system, float elapsedMs);

    Random random_;
    SceneSoundIds ids_;
    bool counting_ = false;  // the countdown runs from the first frame on
    bool started_ = false;
    float startCountdownMs_ = kStartDelayMs;
    float batVolume_ = 0.0f;
    float ambientTimer_ = 0.0f;
    float ambientInterval_ = 2000.0f;
};

}  // namespace sound
