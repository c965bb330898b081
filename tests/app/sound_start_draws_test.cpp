// The random draws of the scene's set-up and the sound start-up after it: the crows' clip schedule
// is rebuilt with the sound effects only, whatever else of the sound starts.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "app/scene_saver.hpp"
#include "math/random.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace {

constexpr std::uint32_t kSeed = 7;

// How many numbers were drawn since the generator was seeded with `seed`: the next few numbers
// are found in the generator's sequence.
long drawsSince(std::uint32_t seed) {
    std::array<int, 4> next{};
    for (int& n : next) {
        n = math::rand();
    }
    math::srand(seed);
    std::array<int, 4> window{};
    for (int& n : window) {
        n = math::rand();
    }
    for (long drawn = 0; drawn < 10'000'000; ++drawn) {
        if (window == next) {
            return drawn;
        }
        std::copy(window.begin() + 1, window.end(), window.begin());
        window.back() = math::rand();
    }
    return -1;
}

// Loads the scene (seeded) and starts its sound as the saver does, on a recording device.
long setUpDraws(bool music, bool effects) {
    gfx::FakeSystem system;
    gfx::FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, gfx::Format::X8R8G8B8}};
    adapter.desktop = adapter.modes.front();
    system.adapters.push_back(adapter);
    gfx::RecordingDriver driver(system);
    gfx::PresentParameters p;
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    p.backBufferFormat = gfx::Format::X8R8G8B8;
    std::unique_ptr<gfx::Device> device;
    EXPECT_EQ(driver.createDevice(0, gfx::DeviceType::Hal, nullptr, 0, p, device), gfx::kOk);
    render::bufferPool().attach(device.get());
    render::textureManager().initialise(&driver, device.get(), gfx::Format::X8R8G8B8, nullptr);

    auto saver = std::make_unique<app::SceneSaver>();
    saver->developer.seeded = true;
    saver->developer.seed = kSeed;
    saver->settings.music = music;
    saver->settings.sfx = effects;
    EXPECT_EQ(saver->loadScene(*device), 0);
    saver->initAfterLoad();
    const long draws = drawsSince(kSeed);
    saver->beforeShutdown();
    render::textureManager().releaseAll();
    render::textureManager().detach();
    render::bufferPool().detach();
    return draws;
}

TEST(SoundStartDraws, TheCrowScheduleIsRebuiltOnlyWithTheSoundEffects) {
    // No sound card is needed: OpenAL Soft mixes into nothing.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const long effectsOn = setUpDraws(false, true);
    const long musicOnly = setUpDraws(true, false);
    const long silent = setUpDraws(false, false);
    ASSERT_GT(silent, 0);
    EXPECT_EQ(effectsOn - musicOnly, 600);
    EXPECT_EQ(musicOnly, silent);
}

}  // namespace
