// The sounds as the saver ships them: taken out of the executable's own resources, loaded through
// the scene's start-up into the real mixer (loopback), every one decoded.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/openal_library.hpp"
#include "sound/scene_sounds.hpp"

namespace {

TEST(ShippedSounds, EveryEffectAndTheMusicLoadFromTheLinkedMedia) {
    auto library =
        std::make_unique<audio::OpenAlLibrary>(audio::OpenAlOptions{.loopback = true, .feederThread = false});
    audio::OpenAlLibrary& mixer = *library;
    sound::SoundSystem system(std::move(library));
    sound::MediaSoundSource source;
    sound::SceneSounds sounds([] { return 0.5f; });
    std::vector<std::string> log;
    sounds.startUp(system, {.music = true, .sfx = true, .musicVolume = 75}, nullptr, source,
                   [&](std::string_view line) { log.emplace_back(line); });
    ASSERT_EQ(system.enabled(), 1) << "OpenAL Soft's loopback device is needed";
    EXPECT_EQ(log, std::vector<std::string>{"SoundSys Init Comlete."});
    ASSERT_EQ(system.samples().size(), 9u);
    for (const sound::SoundSample& sample : system.samples()) {
        EXPECT_TRUE(sample.loaded);
    }
    ASSERT_EQ(system.streams().size(), 1u);
    EXPECT_TRUE(system.streams()[0].loaded);

    // Past the start delay the music sounds, at the output volume of the settings.
    std::vector<float> out(4096 * 2);
    double sum = 0.0;
    sounds.frameCues(system, 16.0f);
    sounds.frameCues(system, sound::SceneSounds::kStartDelayMs);
    for (int block = 0; block < 40; ++block) {
        mixer.refillStreams();
        mixer.renderLoopback(out.data(), 4096);
        for (float v : out) {
            sum += static_cast<double>(v) * v;
        }
    }
    const double rmsDb = 10.0 * std::log10(sum / (40.0 * out.size()) + 1e-30);
    EXPECT_GT(rmsDb, -40.0);
    EXPECT_EQ(mixer.getVolume(), 75);
    sounds.tearDown(system, {.music = true, .sfx = true});
    EXPECT_EQ(system.enabled(), 0);
}

}  // namespace
