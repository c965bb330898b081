// A creature of the scene: its row loaded from the archive, its schedule played through update and
// its calls made through the scene's sound as it stands when they fall due.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "math/random.hpp"
#include "scene/creatures.hpp"
#include "scene/scene_creature.hpp"
#include "scene/scene_object.hpp"
#include "scene_fixture.hpp"

namespace {

using scene::AnimationSchedule;
using scene::SceneCreature;

// Calls with ids 7, 8, 9 and remembers the calls it was asked to make.
class CallingSound : public scene::SceneSound {
  public:
    void crowCall(sound::SoundId id) override { made.push_back(id); }
    AnimationSchedule::CrowCalls crowCalls() const override { return {7, 8, 9}; }
    std::vector<sound::SoundId> made;
};

static_assert(scene::SceneObject<SceneCreature, scene::SceneContext>);

class Creature : public SceneRig {
  protected:
    // The crow's mesh and its six clips of `durationMs` each.
    void addCrow(std::uint32_t durationMs) {
        archive_.add("Meshes\\Crow.emd", scenefix::skinnedMesh());
        for (std::string_view clip : scene::creatures::kCrowClipFiles) {
            std::string name(clip);
            std::replace(name.begin(), name.end(), '/', '\\');
            archive_.add(name, scenefix::motion(durationMs));
        }
    }
    scene::SceneContext& load(SceneCreature& creature) {
        context_ = context();
        context_.random = [this] {
            ++draws_;
            return math::frand();
        };
        creature.load(context_);
        return context_;
    }

    std::unique_ptr<scene::SceneSound> sound_ = std::make_unique<scene::SceneSound>();
    scene::SceneContext context_;
    int draws_ = 0;
};

TEST_F(Creature, LoadsItsRowAndBuildsItsScheduleWithTheSoundsCallsAsTheyStandAtLoad) {
    addCrow(4000);
    SceneCreature crow(scene::creatures::kCrow, sound_);
    sound_ = std::make_unique<CallingSound>();  // the scene's load replaces its sound
    math::srand(5);
    load(crow);
    EXPECT_EQ(crow.model().animationCount(), 6u);
    ASSERT_EQ(crow.schedule().length(), 30);
    EXPECT_EQ(draws_, 2 * AnimationSchedule::kShuffleSwaps);
    int called = 0;
    for (int i = 0; i < crow.schedule().length(); ++i) {
        const auto& e = crow.schedule().entry(i);
        if (e.animation == 0) {
            EXPECT_EQ(e.sound, 7);
        }
        called += e.sound != sound::kNoSound ? 1 : 0;
    }
    EXPECT_EQ(called, 15);

    SceneCreature skeleton(scene::creatures::kSkeletons[0], sound_);
    load(skeleton);
    EXPECT_EQ(skeleton.schedule().length(), 0);
    skeleton.update(5000.0f);
    EXPECT_EQ(draws_, 2 * AnimationSchedule::kShuffleSwaps);  // a posed creature draws nothing
}

TEST_F(Creature, UpdatePlaysTheScheduleAndMakesACallOnceThroughTheScenesSound) {
    addCrow(4000);
    SceneCreature crow(scene::creatures::kCrow, sound_);
    auto first = std::make_unique<CallingSound>();
    CallingSound& atLoad = *first;
    sound_ = std::move(first);
    math::srand(11);
    load(crow);
    auto calling = std::make_unique<CallingSound>();
    CallingSound& heard = *calling;
    const std::unique_ptr<scene::SceneSound> replaced = std::exchange(sound_, std::move(calling));
    // Walk clip by clip until one whose call is due; its call is made once, in the window after
    // its moment, through the sound the scene holds then.
    for (int clip = 0; clip < crow.schedule().length(); ++clip) {
        const auto& e = crow.schedule().entry(crow.schedule().position());
        if (e.soundTime != AnimationSchedule::kNoSoundTime) {
            const sound::SoundId due = e.sound;
            crow.update(e.soundTime + 10.0f - crow.schedule().time());
            ASSERT_EQ(heard.made.size(), 1u);
            EXPECT_EQ(heard.made[0], due);
            crow.update(20.0f);
            EXPECT_EQ(heard.made.size(), 1u);
            EXPECT_TRUE(atLoad.made.empty());
            return;
        }
        crow.update(4000.0f - crow.schedule().time() + 1.0f);
    }
    FAIL() << "no clip of the crow's schedule calls";
}

TEST_F(Creature, UpdateBeforeALoadDoesNothing) {
    SceneCreature pumpkin(scene::creatures::kPumpkin, sound_);
    pumpkin.update(1000.0f);
    EXPECT_EQ(pumpkin.schedule().length(), 0);
    EXPECT_EQ(pumpkin.model().animationCount(), 0u);
}

}  // namespace
