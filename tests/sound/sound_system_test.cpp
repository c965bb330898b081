/*
 * Checks the sound system by the exact calls it makes on its library. A fake library writes each
 * call as a line of text into a log owned by the test, and the expected lines are compared with it
 * in order. The usual path is to start the system, clear the log so that only the calls under test
 * remain, act, and compare. Ids given out by the system count from 0, while the handles in the log
 * belong to the fake: sample 0 has handle 1 and plays on channel 1001.
 */
#include "sound/sound_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_library.hpp"

namespace {

using soundtest::FakeLibrary;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Rig {
    // The fake writes through a pointer to this, so it is declared first and destroyed last, after
    // the system that owns the fake.
    std::vector<std::string> log;
    // Borrowed: the system takes ownership of the library, so this is only good while the system
    // holds it.
    FakeLibrary* fake = nullptr;
    std::unique_ptr<sound::SoundSystem> system;

    explicit Rig(FakeLibrary::Setup setup = {}) {
        auto library = std::make_unique<FakeLibrary>(setup, &log);
        fake = library.get();
        system = std::make_unique<sound::SoundSystem>(std::move(library));
    }
    // Starts the system and forgets the start-up calls.
    sound::SoundSystem& started(std::uint8_t master = 100) {
        // Must come before init, which is the step that writes the master volume to the device.
        system->presetMasterVolume(master);
        system->init(nullptr);
        log.clear();
        return *system;
    }
};

const std::uint8_t kBytes[16] = {};

TEST(SoundSystemInit, OpensTheDeviceKeepsItsVolumeAndSetsTheMaster) {
    Rig rig;
    rig.system->presetMasterVolume(40);
    rig.system->init(nullptr);
    // The device's volume (73 in the fake) is read before the master is written. The other way
    // round, 40 would be saved and later restored as if it were the user's own.
    EXPECT_THAT(rig.log, ElementsAre("load", "init 1 44100 4", "start", "getVolume", "setVolume 40",
                                     "set3DFactors -1 1 -1", "apply3D"));
    EXPECT_EQ(rig.system->enabled(), 1);
    EXPECT_EQ(rig.system->savedVolume(), 73);
    EXPECT_EQ(rig.system->masterVolume(), 40);
}

TEST(SoundSystemInit, FailuresLeaveSoundOff) {
    struct Case {
        const char* what;
        FakeLibrary::Setup setup;
        int use3D;
        std::vector<std::string> calls;
    };
    // A library that does not load ends the start-up at once. A failed init still sets the 3D
    // factors, but there is no start and no volume call, and only the missing 3D support clears
    // use3D.
    const std::vector<Case> cases = {
        {"no library", {.loads = false}, 1, {"load"}},
        {"no 3D",
         {.inits = false, .initError = audio::kErrorNo3D},
         0,
         {"load", "init 1 44100 4", "set3DFactors -1 1 -1", "apply3D"}},
        {"no device",
         {.inits = false, .initError = audio::kErrorDriver},
         1,
         {"load", "init 1 44100 4", "set3DFactors -1 1 -1", "apply3D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.setup);
        rig.system->init(nullptr);
        EXPECT_EQ(rig.log, c.calls);
        EXPECT_EQ(rig.system->enabled(), 0);
        EXPECT_EQ(rig.system->use3D(), c.use3D);
        rig.log.clear();
        rig.system->setMasterVolume(50);
        rig.system->setListener({1, 2, 3}, {1, 0, 0}, {0, 1, 0});
        EXPECT_THAT(rig.log, IsEmpty());
        // A volume set while sound is off is not even remembered: 50 is dropped and the initial
        // 100 stays.
        EXPECT_EQ(rig.system->masterVolume(), 100);
    }
}

// Nothing was started, so there is no volume to restore and no stop or free, and the second
// shutdown adds no call.
TEST(SoundSystemInit, ShutdownAfterAFailedInitLetsTheLibraryGoOnce) {
    Rig rig({.inits = false});
    rig.system->init(nullptr);
    rig.log.clear();
    rig.system->shutdown();
    rig.system->shutdown();
    EXPECT_THAT(rig.log, ElementsAre("unload"));
}

TEST(SoundSystemSamples, AFailedLoadStillTakesAnIdAndIsIgnored) {
    Rig rig({.samplesLoad = false});
    auto& system = rig.started();
    // The failed load uses up id 0 and the next gets 1, so the ids of later sounds do not shift
    // when one fails.
    EXPECT_EQ(system.loadSampleFromMemory(kBytes, sizeof kBytes, 8), 0);
    EXPECT_EQ(system.loadSampleFromMemory(kBytes, sizeof kBytes, 0), 1);
    ASSERT_EQ(system.samples().size(), 2u);
    EXPECT_FALSE(system.samples()[0].loaded);
    EXPECT_STREQ(system.samples()[0].name.data(), "Sample");
    rig.log.clear();
    system.playSample(0, 1);
    system.setSampleDefaults(1, 1000, 50, 0);
    system.setSampleAttributes(0, -1, 10, 0);
    system.setSample3DPosition(0, 1, 2, 3, 0, 0, 0);
    EXPECT_THAT(rig.log, IsEmpty());
}

TEST(SoundSystemSamples, ALoopingSampleIsPlayedOnceAndRestartsAfterItEnded) {
    Rig rig;
    auto& system = rig.started();
    const sound::SoundId id = system.loadSampleFromMemory(kBytes, sizeof kBytes, 8);
    EXPECT_EQ(rig.log.back(), "sampleLoad 16 1 8 -> 1");
    rig.log.clear();
    system.playSample(id, 1);
    system.playSample(id, 1);
    // The first play has no channel to ask about. The second finds channel 1001 still active and
    // stops there, so the sound is not started over itself.
    EXPECT_THAT(rig.log,
                ElementsAre("getChannel 1 0 -> 1001", "play 1001 1", "flags 1001 4", "isActive 1001"));
    EXPECT_EQ(system.samples()[0].channel, 1001u);

    rig.fake->active[1001] = 0;  // the playback has ended
    rig.log.clear();
    // The ended channel is asked about first, then a new one is taken. With looping off the flags
    // are 0 instead of 4.
    system.playSample(id, 0);
    EXPECT_THAT(rig.log,
                ElementsAre("isActive 1001", "getChannel 1 0 -> 1001", "play 1001 1", "flags 1001 0"));
}

TEST(SoundSystemSamples, DefaultsChangeOnlyValuesInRange) {
    // Accepted are 100 to 100000 Hz, volume 0 to 100 and pan -100 to 100, except that -1 means
    // "leave as it is" even for pan: the first case writes pan 0, not -1.
    struct Case {
        int frequency, volume, pan;
        std::string written;  // frequency volume pan
    };
    // The fake's defaults are 44100 Hz, volume 100, pan 0.
    const std::vector<Case> cases = {
        {-1, 0, -1, "44100 0 0"},         {99, -1, -1, "44100 100 0"},       {100001, -1, -1, "44100 100 0"},
        {100, -1, -1, "100 100 0"},       {100000, 101, -1, "100000 100 0"}, {-1, -1, -101, "44100 100 0"},
        {-1, -1, -100, "44100 100 -100"}, {22050, 55, 100, "22050 55 100"},
    };
    for (const Case& c : cases) {
        Rig rig;
        auto& system = rig.started();
        system.loadSampleFromMemory(kBytes, sizeof kBytes, 0);
        rig.log.clear();
        system.setSampleDefaults(0, c.frequency, c.volume, c.pan);
        // The current values are read and all three written back, so a refused value shows up as
        // the old one.
        EXPECT_THAT(rig.log, ElementsAre("sampleGetInfo 1", "sampleSetInfo 1 " + c.written))
            << c.frequency << " " << c.volume << " " << c.pan;
    }
}

TEST(SoundSystemSamples, AttributesAndPositionsGoToTheCurrentChannel) {
    Rig rig;
    auto& system = rig.started();
    system.loadSampleFromMemory(kBytes, sizeof kBytes, 8);
    system.playSample(0, 0);
    rig.log.clear();
    // Unlike for the defaults, -1 goes through to the channel unchanged.
    system.setSampleAttributes(0, -1, 42, -1);
    system.setSample3DAttributes(0, 550, 2600, 360, 360, 0);
    system.setSample3DPosition(0, 215, -598, 343, 1, 2, 3);
    EXPECT_THAT(rig.log, ElementsAre("attributes 1001 -1 42 -1", "3DAttributes 1001 0 550 2600 360 360 0",
                                     "apply3D", "3DPosition 1001 (215,-598,343) - (1,2,3)", "apply3D"));
    EXPECT_EQ(system.samples()[0].position.z, 343.0f);
    EXPECT_EQ(system.samples()[0].velocity.y, 2.0f);
}

TEST(SoundSystemIds, NoneAndOnePastTheEndAreIgnored) {
    Rig rig;
    auto& system = rig.started();
    system.loadSampleFromMemory(kBytes, sizeof kBytes, 8);
    system.loadStreamFromMemory(kBytes, sizeof kBytes, 0);
    rig.log.clear();
    // One sample and one stream are loaded, each with id 0 in its own list, so 1 is just past the
    // end of both.
    for (const sound::SoundId id : {sound::kNoSound, sound::SoundId{1}}) {
        system.playSample(id, 1);
        system.setSampleDefaults(id, 1000, 10, 10);
        system.setSampleAttributes(id, 1000, 10, 10);
        system.setSample3DAttributes(id, 1, 2, 3, 4, 5);
        system.setSample3DPosition(id, 1, 2, 3, 4, 5, 6);
        system.playStream(id, 1);
    }
    EXPECT_THAT(rig.log, IsEmpty());
    system.playStream(0, 1);
    EXPECT_THAT(rig.log, ElementsAre("play 502 1", "flags 502 4"));
}

TEST(SoundSystemShutdown, RestoresTheVolumeFreesInOrderAndRunsOnce) {
    Rig rig;
    auto& system = rig.started(20);
    system.loadSampleFromMemory(kBytes, sizeof kBytes, 0);
    system.loadSampleFromMemory(kBytes, sizeof kBytes, 8);
    system.loadStreamFromMemory(kBytes, sizeof kBytes, 0);
    rig.log.clear();
    system.shutdown();
    system.shutdown();
    // The volume goes back while the device is still open, then sounds are freed in load order,
    // and the library is unloaded last.
    EXPECT_THAT(rig.log, ElementsAre("setVolume 73", "sampleStop 1", "sampleFree 1", "sampleStop 2",
                                     "sampleFree 2", "streamFree 503", "stop", "free", "unload"));
    EXPECT_EQ(system.enabled(), 0);
    EXPECT_EQ(system.samples().size(), 2u);
    EXPECT_EQ(system.streams().size(), 1u);
}

}  // namespace
