// OpenAL Soft reads its configuration once per process, so this runs in a process of its own: the
// only driver allowed is the wave writer, and it has no file to write to, so there is no device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/openal_library.hpp"
#include "sound/sound_system.hpp"

namespace {

TEST(NoDevice, TheSystemRunsSilentAndNothingFails) {
    const std::string conf = std::string(GRAVEMOOR_BINARY_DIR) + "/no_device_alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=\n";
    ASSERT_EQ(setenv("ALSOFT_CONF", conf.c_str(), 1), 0);

    {
        audio::OpenAlLibrary library;
        ASSERT_TRUE(library.load());
        EXPECT_FALSE(library.init(audio::kDefaultDevice, 44100, audio::kInitFlag3D, nullptr));
        EXPECT_EQ(library.errorGetCode(), audio::kErrorDriver);
    }

    sound::SoundSystem system;
    system.presetMasterVolume(60);
    system.init(nullptr);
    EXPECT_TRUE(system.library().isLoaded());
    EXPECT_EQ(system.enabled(), 0);

    const std::uint8_t bytes[32] = {'O', 'g', 'g', 'S'};
    const sound::SoundId sample = system.loadSampleFromMemory(bytes, sizeof bytes, 8);
    const sound::SoundId stream = system.loadStreamFromMemory(bytes, sizeof bytes, 0);
    EXPECT_FALSE(system.samples()[static_cast<std::size_t>(sample)].loaded);
    EXPECT_FALSE(system.streams()[static_cast<std::size_t>(stream)].loaded);
    system.playStream(stream, 1);
    system.playSample(sample, 1);
    system.setSample3DPosition(sample, 1, 2, 3, 0, 0, 0);
    system.setListener({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    system.setMasterVolume(10);
    system.shutdown();
    EXPECT_FALSE(system.library().isLoaded());
    system.shutdown();
}

}  // namespace
