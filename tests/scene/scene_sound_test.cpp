// The bat heard through OpenAL Soft's loopback device while the scene runs: its sound follows map
// object 11 along its path and turns with the camera.
#include <cmath>

#include "assets/sound/encoders.hpp"
#include "math/random.hpp"
#include "platform/audio/openal_library.hpp"
#include "scene_fixture.hpp"
#include "sound/scene_sounds.hpp"

namespace {

constexpr int kRate = 44100;

std::vector<std::uint8_t> batTone() {
    assets::sound::Stereo s;
    const std::size_t frames = kRate;  // one second, looped by the scene
    s.left.resize(frames);
    s.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        s.left[i] = 0.5f * static_cast<float>(std::sin(6.283185307 * 441.0 * static_cast<double>(i) / kRate));
        s.right[i] = s.left[i];
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(assets::sound::encodeVorbis(s, 1, 0.5f, bytes));
    return bytes;
}

// Only the bat's sound is there.
class BatOnly final : public sound::SoundSource {
  public:
    bool music(const std::uint8_t*&, std::uint32_t&) override { return false; }
    void openEffects() override {}
    bool extract(std::string_view path, std::vector<std::uint8_t>& bytes) override {
        if (path != "SFX/Bat.ogg") {
            return false;
        }
        bytes = batTone();
        return true;
    }
};

class BatSound : public SceneRig {
  protected:
    void SetUp() override {
        SceneRig::SetUp();
        // Track 0: the bats fly from x -400 to +400 in front of the origin within 18 s.
        // Track 1 looks north (+z) from the origin, track 2 south.
        archive_.add("Data\\Cam_Tracks.evd",
                     scenefix::evd({scenefix::line({-400, 0, 200}, {400, 0, 200}, 800.0f / 180.0f, 0, true),
                                    scenefix::line({0, 0, 0}, {0, 0, 1}, 0.001f),
                                    scenefix::line({0, 0, 0}, {0, 0, -1}, 0.001f)}));
        archive_.add("Meshes\\quad.emd", scenefix::quadMesh());
        scene::emp::Map m;
        m.slots = {{"quad.emd", "none", 0}};
        for (int i = 0; i < 12; ++i) {
            m.objects.push_back(i < 6 ? scenefix::standing(0, {0, -500, 0}) : scenefix::flyer(0, 0));
        }
        archive_.add("Data\\Map.emp", scene::emp::writeEmp(m));
    }

    // Left minus right level, in decibels, of the bat over each second of a run with the camera
    // on `cameraTrack`.
    std::vector<double> balancePerSecond(int cameraTrack) {
        auto library = std::make_unique<audio::OpenAlLibrary>(
            audio::OpenAlOptions{.loopback = true, .feederThread = false});
        openal_ = library.get();
        system_ = std::make_unique<sound::SoundSystem>(std::move(library));
        scene_ = std::make_unique<scene::NightScene>();
        scene_->playOnlyTrack(cameraTrack);
        sound::SceneSounds sounds([] { return math::frand(); });
        BatOnly source;
        sounds.startUp(*system_, {false, true, 100}, nullptr, source, {});
        EXPECT_NE(sounds.ids().bat, sound::kNoSound);
        scene::SceneContext c = context();
        c.soundSystem = system_.get();
        c.sounds = &sounds;
        scene_->loadScene(*device_, c, 1);
        std::vector<double> balance;
        constexpr int kFrameMs = 50;
        std::vector<float> second;
        for (int frame = 0; frame < 18000 / kFrameMs; ++frame) {
            scene_->frameMove(*device_, kFrameMs);
            std::vector<float> out(kRate / 1000 * kFrameMs * 2);
            EXPECT_TRUE(openal_->renderLoopback(out.data(), out.size() / 2));
            second.insert(second.end(), out.begin(), out.end());
            if ((frame + 1) % (1000 / kFrameMs) == 0) {
                double l = 0, r = 0;
                for (std::size_t i = 0; i + 1 < second.size(); i += 2) {
                    l += static_cast<double>(second[i]) * second[i];
                    r += static_cast<double>(second[i + 1]) * second[i + 1];
                }
                balance.push_back(l > 0 && r > 0 ? 10.0 * std::log10(l / r) : 0.0);
                second.clear();
            }
        }
        sounds.tearDown(*system_, {false, true, 100});
        return balance;
    }

    audio::OpenAlLibrary* openal_ = nullptr;
    std::unique_ptr<sound::SoundSystem> system_;
};

TEST_F(BatSound, FollowsTheBatAcrossAndTurnsWithTheCamera) {
    if (!audio::OpenAlLibrary{}.load()) {
        GTEST_SKIP() << "libopenal.so.1 is needed for this test";
    }
    // The bat is heard from 1.5 s on; at 6 to 7 s it is well left of the middle, at 11 to 12 s
    // well right of it.
    const std::vector<double> north = balancePerSecond(1);
    ASSERT_EQ(north.size(), 18u);
    EXPECT_GT(north[6], 3.0) << "looking north, the bat at x -110 is on the left";
    EXPECT_LT(north[11], -3.0) << "and at x +110 on the right";
    const std::vector<double> south = balancePerSecond(2);
    EXPECT_LT(south[6], -3.0) << "looking south, the same place is on the right";
    EXPECT_GT(south[11], 3.0);
}

}  // namespace
