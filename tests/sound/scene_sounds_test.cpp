/*
 * Checks when the scene's sounds load, start, fade and move, using a fake library that records its
 * calls as text instead of playing anything. A Rig joins that fake to a real SoundSystem, an
 * in-memory source of sound bytes and a scripted random generator. Tests run startUp first, then
 * pass frame times in milliseconds to frameCues or trigger a cue directly, and compare the
 * recorded calls. The record is shared and keeps growing, so take() empties it before the part
 * under test.
 */
#include "sound/scene_sounds.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "../media/archive_fixtures.hpp"
#include "fake_library.hpp"
#include "math/random.hpp"

namespace {

using soundtest::FakeLibrary;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Bytes for every sound, with any of them made to go missing.
class FakeSource final : public sound::SoundSource {
  public:
    // Each file has its own length, so a recorded load such as "sampleLoad 103 1 0" tells which
    // file it came from. Erasing an entry makes the file missing, while clearing its bytes makes
    // it present but empty.
    std::map<std::string, std::vector<std::uint8_t>> files = {
        {"SFX/Expl.ogg", std::vector<std::uint8_t>(101)},
        {"SFX/Wolf1.ogg", std::vector<std::uint8_t>(102)},
        {"SFX/Wolf2.ogg", std::vector<std::uint8_t>(103)},
        {"SFX/Filin1.ogg", std::vector<std::uint8_t>(104)},
        {"SFX/Filin2.ogg", std::vector<std::uint8_t>(105)},
        {"SFX/Crow_Sp1.ogg", std::vector<std::uint8_t>(106)},
        {"SFX/Crow_Sp2.ogg", std::vector<std::uint8_t>(107)},
        {"SFX/Crow_Vocal.mp3", std::vector<std::uint8_t>(108)},
        {"SFX/Bat.ogg", std::vector<std::uint8_t>(109)},
    };
    std::vector<std::uint8_t> musicBytes = std::vector<std::uint8_t>(4242);
    int opened = 0;

    // Hands out a pointer into musicBytes, so that vector must not change while the data is in
    // use. Empty bytes stand for missing music.
    bool music(const std::uint8_t*& data, std::uint32_t& size) override {
        if (musicBytes.empty()) {
            return false;
        }
        data = musicBytes.data();
        size = static_cast<std::uint32_t>(musicBytes.size());
        return true;
    }
    void openEffects() override { ++opened; }
    // The return value tells whether the entry exists, not whether it has content: an empty file
    // gives true with no bytes. A missing one gives false and clears what the caller had in the
    // buffer.
    bool extract(std::string_view path, std::vector<std::uint8_t>& bytes) override {
        const auto it = files.find(std::string(path));
        if (it == files.end()) {
            bytes.clear();
            return false;
        }
        bytes = it->second;
        return true;
    }
};

// Member order matters. Building `system` calls makeLibrary, which hands out the address of
// `calls` and sets `fake`, so both must be declared before it; a later `fake` would be reset to
// null by its own initializer. The random function holds `this`, so a Rig must stay where it was
// built.
struct Rig {
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    std::deque<float> draws;  // the random values the cues will get, in order
    int drawsTaken = 0;
    // Not owned: the library belongs to `system`, and this pointer only gives tests a view of the
    // listener values it received.
    FakeLibrary* fake = nullptr;
    sound::SoundSystem system;
    FakeSource source;
    sound::SceneSounds sounds;

    // The random function counts every draw, and falls back to 0.5 once the script is used up, so
    // tests that do not care about chance still behave the same each time.
    explicit Rig(FakeLibrary::Setup setup = {})
        : system(makeLibrary(setup)), sounds([this] {
              ++drawsTaken;
              if (draws.empty()) {
                  return 0.5f;
              }
              const float v = draws.front();
              draws.pop_front();
              return v;
          }) {}

    std::unique_ptr<audio::Library> makeLibrary(FakeLibrary::Setup setup) {
        auto library = std::make_unique<FakeLibrary>(setup, &calls);
        fake = library.get();
        return library;
    }
    void startUp(bool music, bool sfx, std::int32_t volume = 100) {
        sounds.startUp(system, {music, sfx, volume}, nullptr, source,
                       [this](std::string_view line) { logLines.emplace_back(line); });
    }
    // Runs frames of `ms` each until `totalMs` have passed.
    void run(float totalMs, float ms) {
        // Runs whole frames only and does not shorten the last: 250 ms in frames of 100 gives
        // three frames, 300 ms in all.
        for (float t = 0.0f; t < totalMs; t += ms) {
            sounds.frameCues(system, ms);
        }
    }
    // Takes the first frame and the start countdown, so the scene sound has started.
    void startScene() {
        // Two frames are needed because the first one does not count towards the delay. The ASSERT
        // leaves only this helper, so a test goes on after it fails.
        sounds.frameCues(system, 16.0f);
        sounds.frameCues(system, sound::SceneSounds::kStartDelayMs);
        ASSERT_TRUE(sounds.started());
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// Gives the fake's sample handle as text for use in expected calls. The fake numbers a sample's
// channel 1000 above it, which is why tests add 1000 to this value.
std::string handleOf(const sound::SoundSystem& system, sound::SoundId id) {
    return std::to_string(system.samples()[static_cast<std::size_t>(id)].sample);
}

TEST(SceneSoundStartUp, MusicAndEffectsFollowTheirSwitches) {
    struct Case {
        bool music, sfx;
        bool inits, musicLoaded, effectsLoaded;
    };
    // Either switch is enough to bring the system up. With both off the library gets no call at
    // all, yet the log line is still written.
    for (const Case c : {Case{true, true, true, true, true}, Case{true, false, true, true, false},
                         Case{false, true, true, false, true}, Case{false, false, false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << " sfx " << c.sfx);
        Rig rig;
        rig.startUp(c.music, c.sfx, 35);
        EXPECT_THAT(rig.logLines, ElementsAre("SoundSys Init Comlete."));
        EXPECT_EQ(rig.system.enabled(), c.inits ? 1 : 0);
        if (c.inits) {
            EXPECT_THAT(rig.calls, Contains("setVolume 35"));
        } else {
            EXPECT_THAT(rig.calls, IsEmpty());
        }
        EXPECT_EQ(rig.sounds.ids().music != sound::kNoSound, c.musicLoaded);
        EXPECT_EQ(rig.source.opened, c.effectsLoaded ? 1 : 0);
        EXPECT_EQ(rig.system.samples().size(), c.effectsLoaded ? 9u : 0u);
    }
}

TEST(SceneSoundStartUp, LoadsTheTableInOrderAndSilencesTheBat) {
    Rig rig;
    // 250 goes in and "setVolume 100" must come out, so the limit is applied on the way to the
    // library.
    rig.startUp(true, true, 250);  // stored values are not range-checked
    const auto& ids = rig.sounds.ids();
    EXPECT_EQ(ids.music, 0);
    const std::vector<sound::SoundId> order = {ids.expl,    ids.wolf1,     ids.wolf2,
                                               ids.filin1,  ids.filin2,    ids.crowSp1,
                                               ids.crowSp2, ids.crowVocal, ids.bat};
    // The first effect has id 0 just like the music, because streams and samples are numbered
    // separately.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], static_cast<sound::SoundId>(i));
    }
    std::vector<std::string> loads;
    for (const std::string& call : rig.calls) {
        if (call.rfind("sampleLoad", 0) == 0 || call.rfind("streamCreate", 0) == 0) {
            // Cuts off the returned handle, leaving the call and its arguments.
            loads.push_back(call.substr(0, call.find(" ->")));
        }
    }
    EXPECT_THAT(loads, ElementsAre("streamCreate 4242 0", "sampleLoad 101 1 0", "sampleLoad 102 1 0",
                                   "sampleLoad 103 1 0", "sampleLoad 104 1 0", "sampleLoad 105 1 0",
                                   "sampleLoad 106 1 8", "sampleLoad 107 1 8", "sampleLoad 108 1 8",
                                   "sampleLoad 109 1 8"));
    EXPECT_THAT(rig.calls, Contains("setVolume 100"));
    // Gives the bat a default volume of 0, so it is not heard before its fade-in raises it.
    EXPECT_THAT(rig.calls, Contains("sampleSetInfo " + handleOf(rig.system, ids.bat) + " 44100 0 0"));
}

TEST(SceneSoundStartUp, MissingOrBrokenSoundsStaySilent) {
    Rig rig({.samplesLoad = false});
    // Two kinds of failure are mixed here. The two erased files get no id, while the seven that
    // are found but fail to decode each get one, hence seven samples below.
    rig.source.files.erase("SFX/Wolf2.ogg");
    rig.source.files.erase("SFX/Bat.ogg");
    rig.source.musicBytes.clear();
    rig.startUp(true, true);
    EXPECT_EQ(rig.sounds.ids().wolf2, sound::kNoSound);
    EXPECT_EQ(rig.sounds.ids().bat, sound::kNoSound);
    EXPECT_EQ(rig.sounds.ids().music, sound::kNoSound);
    // Extracted but not decodable: an id all the same, never loaded.
    ASSERT_NE(rig.sounds.ids().expl, sound::kNoSound);
    EXPECT_FALSE(rig.system.samples()[static_cast<std::size_t>(rig.sounds.ids().expl)].loaded);
    EXPECT_EQ(rig.system.samples().size(), 7u);
    EXPECT_THAT(rig.logLines, ElementsAre("SoundSys Init Comlete."));
    rig.take();
    // A minute of frames goes past the start delay and several ambient calls, so the cues do come
    // due and must still reach the library with nothing.
    rig.run(60000.0f, 50.0f);
    rig.sounds.explosion(rig.system);
    rig.sounds.crowCall(rig.system, rig.sounds.ids().crowSp1);
    rig.sounds.batPosition(rig.system, {1, 2, 3});
    EXPECT_THAT(rig.take(), IsEmpty());
}

TEST(SceneSoundStartUp, AnEffectOfNoBytesFromTheArchiveTakesAnId) {
    // The effects archive with one empty entry and one with bytes; a third one missing.
    const std::vector<std::uint8_t> archive = fixtures::makeArchive(
        {fixtures::storedEntry("SFX\\Wolf1.ogg", ""), fixtures::storedEntry("SFX\\Expl.ogg", "OggS....")});
    sound::MediaSoundSource source(fixtures::viewOf(archive));
    source.openEffects();
    // Starts with three bytes so that the check for emptiness shows extract really replaced the
    // contents.
    std::vector<std::uint8_t> bytes(3);
    EXPECT_TRUE(source.extract("SFX\\Wolf1.ogg", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(source.extract("SFX\\Expl.ogg", bytes));
    EXPECT_EQ(bytes.size(), 8u);
    EXPECT_FALSE(source.extract("SFX\\Bat.ogg", bytes));

    Rig rig({.samplesLoad = false});
    rig.source.files["SFX/Wolf1.ogg"].clear();
    rig.startUp(false, true);
    ASSERT_NE(rig.sounds.ids().wolf1, sound::kNoSound);
    // Ids follow the loading order, so the empty file must take the one right after the explosion.
    // Skipping it would shift the ids of the effects behind it.
    EXPECT_EQ(rig.sounds.ids().wolf1, rig.sounds.ids().expl + 1);
}

TEST(SceneSoundCues, TheSceneSoundStartsOnceWhenTheCountdownRunsOut) {
    Rig rig;
    rig.startUp(true, true);
    rig.take();
    // A long first frame (the loading) does not count: the delay runs from the first frame on.
    rig.sounds.frameCues(rig.system, 5000.0f);
    // Stops 1 ms short of the delay, and the next frame adds that last millisecond, which pins the
    // start to the exact moment the countdown reaches zero.
    rig.sounds.frameCues(rig.system, sound::SceneSounds::kStartDelayMs - 1.0f);
    EXPECT_FALSE(rig.sounds.started());
    EXPECT_THAT(rig.take(), Not(Contains("play 502 1")));
    rig.sounds.frameCues(rig.system, 1.0f);
    EXPECT_TRUE(rig.sounds.started());
    const std::string bat = std::to_string(std::stoul(handleOf(rig.system, rig.sounds.ids().bat)) + 1000);
    auto calls = rig.take();
    // The ambient timer (at 6500 ms now) makes its call after these.
    calls.resize(11);
    // Music and bat are both started with flag 4, where the one-shot crow and explosion get 0. The
    // bat is set to volume 0 and placed far off at -10000 on each axis, so it stays unheard until
    // the fade and its first real position.
    EXPECT_THAT(calls,
                ElementsAre("play 501 1", "flags 501 4",
                            "getChannel " + handleOf(rig.system, rig.sounds.ids().bat) + " 0 -> " + bat,
                            "play " + bat + " 1", "flags " + bat + " 4", "attributes " + bat + " -1 0 -1",
                            "3DAttributes " + bat + " 0 1050 3800 360 360 0", "apply3D",
                            "3DAttributes " + bat + " 0 1050 3800 360 360 0", "apply3D",
                            "3DPosition " + bat + " (-10000,-10000,-10000) - (0,0,0)"));
    rig.run(10000.0f, 100.0f);
    EXPECT_THAT(rig.take(), Not(Contains("play 501 1")));
}

TEST(SceneSoundCues, TheBatFadesInOverFiveSeconds) {
    Rig rig;
    rig.startUp(false, true);
    rig.startScene();
    EXPECT_EQ(rig.sounds.batVolume(), 0.0f);
    // The fade adds 20 per second. It stands at 98 after 4900 ms, reaches 100 at 5000 ms and must
    // stay there through the extra second.
    rig.run(1000.0f, 100.0f);
    EXPECT_NEAR(rig.sounds.batVolume(), 20.0f, 1e-3f);
    rig.run(3900.0f, 100.0f);
    EXPECT_LT(rig.sounds.batVolume(), 100.0f);
    rig.take();
    rig.run(100.0f, 100.0f);
    rig.run(1000.0f, 100.0f);
    EXPECT_EQ(rig.sounds.batVolume(), 100.0f);
    const std::string bat = std::to_string(std::stoul(handleOf(rig.system, rig.sounds.ids().bat)) + 1000);
    EXPECT_THAT(rig.take(), Contains("attributes " + bat + " -1 100 -1"));

    Rig jump;
    jump.startUp(false, true);
    jump.startScene();
    // One long frame would add 120, so this checks that the volume stops at 100.
    jump.sounds.frameCues(jump.system, 6000.0f);
    EXPECT_EQ(jump.sounds.batVolume(), 100.0f);
}

TEST(SceneSoundCues, TheAmbientCallComesAfterTwoSecondsThenEveryFiveToFifteen) {
    Rig rig;
    rig.startUp(false, true);
    const auto& ids = rig.sounds.ids();
    const std::string filin2 = std::to_string(std::stoul(handleOf(rig.system, ids.filin2)) + 1000);
    const std::string wolf1 = std::to_string(std::stoul(handleOf(rig.system, ids.wolf1)) + 1000);
    // interval, index, pan, volume
    rig.draws = {0.5f, 1.0f, 0.755f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    rig.take();
    // The timer has to exceed the interval, not just equal it: nothing is drawn at 2000 ms, and
    // the next frame triggers the call. The same holds for the 10000 ms wait below.
    rig.run(2000.0f, 100.0f);
    EXPECT_EQ(rig.drawsTaken, 0);
    rig.sounds.frameCues(rig.system, 100.0f);  // 2100 ms > 2000
    EXPECT_EQ(rig.drawsTaken, 4);
    EXPECT_EQ(rig.sounds.ambientInterval(), 10000.0f);
    EXPECT_EQ(rig.sounds.ambientTimer(), 0.0f);
    auto calls = rig.take();
    EXPECT_THAT(calls, Contains("play " + filin2 + " 1"));
    EXPECT_THAT(calls, Contains("attributes " + filin2 + " -1 60 51"));
    rig.run(10000.0f, 100.0f);
    EXPECT_EQ(rig.drawsTaken, 4);
    rig.sounds.frameCues(rig.system, 100.0f);
    EXPECT_EQ(rig.drawsTaken, 8);
    EXPECT_EQ(rig.sounds.ambientInterval(), 5000.0f);
    EXPECT_THAT(rig.take(), Contains("attributes " + wolf1 + " -1 100 -100"));

    // Over a long run the intervals keep within 5 to 15 seconds of the real generator.
    math::srand(12345);
    // Has loaded no sounds of its own, since only its timer is of interest. The loop covers 1000
    // seconds, and the first 100 frames are left out because the opening wait of 2 seconds is
    // shorter than the lower bound.
    sound::SceneSounds real([] { return math::frand(); });
    float longest = 0.0f;
    for (int frame = 0; frame < 20000; ++frame) {
        real.frameCues(rig.system, 50.0f);
        longest = std::max(longest, real.ambientInterval());
        if (frame > 100) {
            EXPECT_GE(real.ambientInterval(), 5000.0f);
        }
    }
    EXPECT_LE(longest, 15000.0f);
}

TEST(SceneSoundCues, CrowsCallFromTheirOneSpotAndTheExplosionIsFlat) {
    Rig rig;
    rig.startUp(true, true);
    const auto& ids = rig.sounds.ids();
    const std::string crow = std::to_string(std::stoul(handleOf(rig.system, ids.crowVocal)) + 1000);
    const std::string expl = std::to_string(std::stoul(handleOf(rig.system, ids.expl)) + 1000);
    rig.take();
    // The crow gets fixed distances and the fixed place (215,-598,343), whereas the explosion
    // below makes three calls and no 3D ones.
    rig.sounds.crowCall(rig.system, ids.crowVocal);
    EXPECT_THAT(rig.take(), ElementsAre("getChannel " + handleOf(rig.system, ids.crowVocal) + " 0 -> " + crow,
                                        "play " + crow + " 1", "flags " + crow + " 0",
                                        "3DAttributes " + crow + " 0 550 2600 360 360 0", "apply3D",
                                        "3DPosition " + crow + " (215,-598,343) - (0,0,0)", "apply3D"));
    rig.sounds.explosion(rig.system);
    EXPECT_THAT(rig.take(), ElementsAre("getChannel " + handleOf(rig.system, ids.expl) + " 0 -> " + expl,
                                        "play " + expl + " 1", "flags " + expl + " 0"));
}

TEST(SceneSoundCues, TheListenerLooksAlongTheCamera) {
    Rig rig;
    rig.startUp(true, false);
    struct Case {
        float yaw, pitch;
        audio::Vec3 front, top;
    };
    // Front is (cos yaw cos pitch, sin pitch, sin yaw cos pitch). For yaw 180 and pitch 30 that is
    // (-0.866, 0.5, 0), and top tilts back with it to (0.5, 0.866, 0), staying at a right angle to
    // front.
    for (const Case& c : {Case{0, 0, {1, 0, 0}, {0, 1, 0}}, Case{90, 0, {0, 0, 1}, {0, 1, 0}},
                          Case{180, 30, {-0.866f, 0.5f, 0}, {0.5f, 0.866f, 0}}}) {
        rig.sounds.listener(rig.system, {10, 20, 30}, c.yaw, c.pitch);
        const auto& f = rig.fake->listenerFront;
        const auto& t = rig.fake->listenerTop;
        EXPECT_NEAR(f.x, c.front.x, 1e-3f);
        EXPECT_NEAR(f.y, c.front.y, 1e-3f);
        EXPECT_NEAR(f.z, c.front.z, 1e-3f);
        EXPECT_NEAR(t.x, c.top.x, 1e-3f);
        EXPECT_NEAR(t.y, c.top.y, 1e-3f);
        EXPECT_NEAR(t.z, c.top.z, 1e-3f);
        EXPECT_EQ(rig.fake->listenerPosition.z, 30.0f);
    }
}

TEST(SceneSoundCues, TheListenerCanComeFromAViewTransform) {
    Rig rig;
    rig.startUp(true, false);
    // A look-at from (100, 50, -200) along +z with y up: right +x, up +y, forward +z.
    const float view[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-100, -50, 200, 1}};
    rig.sounds.listenerFromView(rig.system, view);
    EXPECT_FLOAT_EQ(rig.fake->listenerPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(rig.fake->listenerPosition.y, 50.0f);
    EXPECT_FLOAT_EQ(rig.fake->listenerPosition.z, -200.0f);
    EXPECT_FLOAT_EQ(rig.fake->listenerFront.z, 1.0f);
    EXPECT_FLOAT_EQ(rig.fake->listenerTop.y, 1.0f);
    // Looking along +x from the origin (yaw 0): forward +x, right -z.
    const float turned[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
    rig.sounds.listenerFromView(rig.system, turned);
    EXPECT_FLOAT_EQ(rig.fake->listenerFront.x, 1.0f);
    EXPECT_FLOAT_EQ(rig.fake->listenerFront.z, 0.0f);
}

}  // namespace
