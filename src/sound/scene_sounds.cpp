/*
 * Loads the scene's music and effects from a SoundSource into the SoundSystem, then plays and
 * places them as the scene asks. openAndLoad gathers the ids and started stores them in ids_,
 * which the playing cues read; until then they are kNoSound and those cues are silent. frameCues
 * runs once a frame and drives the delayed start, the bat's fade-in and the random ambient calls.
 */
#include "sound/scene_sounds.hpp"

#include <cmath>
#include <vector>

#include "platform/audio/library.hpp"

namespace sound {
namespace {

constexpr float kDegrees = 0.017453292f;

struct SampleEntry {
    const char* path;
    std::uint32_t flags;
    // Names the field that receives the id, so one loop can load the whole table.
    SoundId SceneSoundIds::*id;
};

// In load order. The crows and the bat are placed in the scene; the others are heard flat.
const SampleEntry kSampleTable[] = {
    {"SFX/Expl.ogg", 0, &SceneSoundIds::expl},
    {"SFX/Wolf1.ogg", 0, &SceneSoundIds::wolf1},
    {"SFX/Wolf2.ogg", 0, &SceneSoundIds::wolf2},
    {"SFX/Filin1.ogg", 0, &SceneSoundIds::filin1},
    {"SFX/Filin2.ogg", 0, &SceneSoundIds::filin2},
    {"SFX/Crow_Sp1.ogg", audio::kFlag3D, &SceneSoundIds::crowSp1},
    {"SFX/Crow_Sp2.ogg", audio::kFlag3D, &SceneSoundIds::crowSp2},
    {"SFX/Crow_Vocal.mp3", audio::kFlag3D, &SceneSoundIds::crowVocal},
    {"SFX/Bat.ogg", audio::kFlag3D, &SceneSoundIds::bat},
};

// Stored settings are not range-checked; the output volume cannot go past full.
std::uint8_t outputVolume(std::int32_t musicVolume) {
    // A negative setting also becomes full volume, not silence; 0 is kept.
    if (musicVolume < 0 || musicVolume > 100) {
        return 100;
    }
    return static_cast<std::uint8_t>(musicVolume);
}

}  // namespace

SceneSounds::SceneSounds(Random random) : random_(std::move(random)) {}

void SceneSounds::startUp(SoundSystem& system, const SoundSettings& settings, void* mainWindow,
                          SoundSource& source, const LogLine& log) {
    // The ids held so far go in, so a piece the source cannot supply keeps its earlier id.
    started(openAndLoad(system, settings, mainWindow, source, ids_), log);
}

SceneSoundIds SceneSounds::openAndLoad(SoundSystem& system, const SoundSettings& settings, void* mainWindow,
                                       SoundSource& source, SceneSoundIds ids) {
    if (settings.music || settings.sfx) {
        // init applies the preset volume, so this has to come first.
        system.presetMasterVolume(outputVolume(settings.musicVolume));
        system.init(mainWindow);
    }
    if (settings.music) {
        const std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (source.music(data, size)) {
            ids.music = system.loadStreamFromMemory(data, size, 0);
        }
    }
    if (settings.sfx) {
        source.openEffects();
        for (const SampleEntry& entry : kSampleTable) {
            // This buffer ends with each pass of the loop, unlike the music's bytes, which stay
            // valid for the whole run.
            std::vector<std::uint8_t> bytes;
            if (source.extract(entry.path, bytes)) {
                ids.*entry.id = system.loadSampleFromMemory(
                    bytes.data(), static_cast<std::uint32_t>(bytes.size()), entry.flags);
            }
        }
        // Every playback of the bat starts silent and fades in.
        system.setSampleDefaults(ids.bat, -1, 0, -1);
    }
    return ids;
}

void SceneSounds::started(const SceneSoundIds& ids, const LogLine& log) {
    ids_ = ids;
    if (log) {
        log("SoundSys Init Comlete.");
    }
}

void SceneSounds::tearDown(SoundSystem& system, const SoundSettings& settings) {
    // The same test as in openAndLoad, so the settings must still be those the output was opened
    // with.
    if (settings.music || settings.sfx) {
        system.shutdown();
    }
}

void SceneSounds::frameCues(SoundSystem& system, float elapsedMs) {
    bool startFrame = false;
    if (!started_) {
        // The first frame's own time is not counted. With frames of 500 ms, the 1500 ms run out on
        // the fourth frame.
        if (counting_) {
            startCountdownMs_ -= elapsedMs;
        }
        counting_ = true;
        if (startCountdownMs_ <= 0.0f) {
            started_ = true;
            startFrame = true;
            sceneSoundStart(system);
        }
    }
    if (started_) {
        batFadeIn(system, elapsedMs, startFrame);
    }
    ambientCall(system, elapsedMs);
}

void SceneSounds::sceneSoundStart(SoundSystem& system) {
    system.playStream(ids_.music, 1);
    // Played before it is adjusted, since a sample's channel is that of its latest playback.
    system.playSample(ids_.bat, 1);
    system.setSampleAttributes(ids_.bat, -1, 0, -1);
    system.setSample3DAttributes(ids_.bat, 1050.0f, 3800.0f, 360, 360, 0);
    system.setSample3DAttributes(ids_.bat, 1050.0f, 3800.0f, 360, 360, 0);
    // Keeps the bat far off until batPosition moves it; a position set earlier in this frame is
    // overwritten.
    system.setSample3DPosition(ids_.bat, -10000.0f, -10000.0f, -10000.0f, 0.0f, 0.0f, 0.0f);
}

void SceneSounds::batFadeIn(SoundSystem& system, float elapsedMs, bool startFrame) {
    if (!startFrame) {
        // 0.02 per millisecond reaches 100 after 5000 ms. The sum stays a float because a 16 ms
        // frame adds only 0.32, which would be lost if whole numbers were stored. The start frame
        // adds nothing, as its time passed before the bat began.
        batVolume_ += elapsedMs * 0.02f;
    }
    if (batVolume_ > 100.0f) {
        batVolume_ = 100.0f;
    }
    system.setSampleAttributes(ids_.bat, -1, static_cast<int>(batVolume_), -1);
}

void SceneSounds::ambientCall(SoundSystem& system, float elapsedMs) {
    ambientTimer_ += elapsedMs;
    if (!(ambientTimer_ > ambientInterval_)) {
        return;
    }
    // Time beyond the interval is dropped, so even a very long frame makes one call. The next wait
    // is 5 to 15 seconds for random values from 0 to 1.
    ambientTimer_ = 0.0f;
    ambientInterval_ = random_() * 10000.0f + 5000.0f;
    int k = static_cast<int>(random_() * 4.0f);
    // A random value of exactly 1 gives 4, one past the last of the four sounds.
    if (k > 3) {
        k = 3;
    }
    const SoundId id = ambientSounds()[static_cast<std::size_t>(k)];
    system.playSample(id, 0);
    // A random value of 0.25 gives a pan of -50; for the volume, 0.5 gives 80.
    const int pan = static_cast<int>(random_() * 200.0f - 100.0f);
    const int volume = static_cast<int>(random_() * 40.0f + 60.0f);
    system.setSampleAttributes(id, -1, volume, pan);
}

void SceneSounds::crowCall(SoundSystem& system, SoundId id) {
    // Every crow call comes from the one spot where the crow sits.
    system.playSample(id, 0);
    system.setSample3DAttributes(id, 550.0f, 2600.0f, 360, 360, 0);
    system.setSample3DPosition(id, 215.0f, -598.0f, 343.0f, 0.0f, 0.0f, 0.0f);
}

void SceneSounds::explosion(SoundSystem& system) {
    system.playSample(ids_.expl, 0);
}

void SceneSounds::batPosition(SoundSystem& system, const Vec3& position) {
    system.setSample3DPosition(ids_.bat, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f);
}

void SceneSounds::listener(SoundSystem& system, const Vec3& eye, float yawDegrees, float pitchDegrees) {
    const float y = yawDegrees * kDegrees;
    const float p = pitchDegrees * kDegrees;
    // The up axis is the front direction pitched 90 degrees further, which keeps the two
    // perpendicular. Yaw 0 and pitch 0 give front +x and top +y.
    const float up = (pitchDegrees + 90.0f) * kDegrees;
    const Vec3 front{std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y)};
    const Vec3 top{std::cos(up) * std::cos(y), std::sin(up), std::cos(up) * std::sin(y)};
    system.setListener(eye, front, top);
    // A listener change waits for the next 3D apply; the frame may make no other.
    system.apply3D();
}

void SceneSounds::listenerFromView(SoundSystem& system, const float (&view)[4][4]) {
    // The columns of the rotation are the view's right, up and forward axes; the fourth row is the
    // eye moved into view space, so the eye is minus that row turned back.
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    const Vec3 top{view[0][1], view[1][1], view[2][1]};
    const Vec3 front{view[0][2], view[1][2], view[2][2]};
    const float tx = view[3][0];
    const float ty = view[3][1];
    const float tz = view[3][2];
    // With unrotated axes, a fourth row of (0, 0, -5) puts the eye at (0, 0, 5).
    const Vec3 eye{-(tx * right.x + ty * top.x + tz * front.x), -(tx * right.y + ty * top.y + tz * front.y),
                   -(tx * right.z + ty * top.z + tz * front.z)};
    system.setListener(eye, front, top);
}

}  // namespace sound
