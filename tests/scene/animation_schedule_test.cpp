/*
 * Drives an AnimationSchedule against a model from the scene rig and checks how build fills and
 * shuffles the entries, how play moves through them, and when it makes a sound call. The fixture
 * holds the model, the random source and the three call ids, and each test builds its own schedule
 * from those. A test that wants time to pass loads clips into the model first, because play gets
 * nowhere on clips without length.
 */
#include <map>

#include "math/random.hpp"
#include "scene/animation_schedule.hpp"
#include "scene/creatures.hpp"
#include "scene_fixture.hpp"

namespace {

using scene::AnimationSchedule;

class Schedule : public SceneRig {
  protected:
    // A model with `clips` clips of `durationMs` each.
    void loadCreature(int clips, std::uint32_t durationMs) {
        const auto mesh = scenefix::skinnedMesh();
        ASSERT_EQ(creature_.loadModel("crow.emd", mesh, pool_), gfx::kOk);
        for (int i = 0; i < clips; ++i) {
            ASSERT_EQ(creature_.loadAnimation("clip.esa", scenefix::motion(durationMs)), gfx::kOk);
        }
    }

    model::Model creature_;
    // Draws from math::frand, so a math::srand before build fixes the order a test sees.
    AnimationSchedule::Random random_ = [] { return math::frand(); };
    // Three different ids, so that counting by sound tells the calls apart.
    AnimationSchedule::CrowCalls calls_{7, 8, 9};
};

TEST_F(Schedule, BuildsTheCrowsClipsShuffled) {
    math::srand(3);
    AnimationSchedule s;
    s.build(scene::creatures::kCrowClips, calls_, random_);
    ASSERT_EQ(s.length(), 30);
    std::map<int, int> perClip;
    std::map<int, int> perSound;
    bool shuffled = false;
    for (int i = 0; i < s.length(); ++i) {
        ++perClip[s.entry(i).animation];
        ++perSound[s.entry(i).sound];
        // Five repeats of each clip in a row would put clip 7 / 5 = 1 at entry 7; one entry off
        // that pattern is enough.
        shuffled = shuffled || s.entry(i).animation != i / 5;
        if (s.entry(i).animation == 0) {
            EXPECT_FLOAT_EQ(s.entry(i).soundTime, 1233.33f);
        }
    }
    EXPECT_TRUE(shuffled);
    for (int clip = 0; clip < 6; ++clip) {
        EXPECT_EQ(perClip[clip], 5);
    }
    EXPECT_EQ(perSound[7], 5);
    EXPECT_EQ(perSound[8], 5);
    EXPECT_EQ(perSound[9], 5);
    // Six clips of five entries make 30; three clips call, which leaves 15 entries silent.
    EXPECT_EQ(perSound[sound::kNoSound], 15);
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(s.time(), 0.0f);

    // Building again replaces the old entries: the length is 25, not 30 + 25.
    s.build(scene::creatures::kPumpkinClips, {}, random_);
    EXPECT_EQ(s.length(), 25);
    perClip.clear();
    for (int i = 0; i < s.length(); ++i) {
        ++perClip[s.entry(i).animation];
        EXPECT_EQ(s.entry(i).soundTime, AnimationSchedule::kNoSoundTime);
    }
    EXPECT_EQ(perClip[0], 10);
    EXPECT_EQ(perClip[3], 5);
}

TEST_F(Schedule, ClipsWithoutLengthRunThroughOnceAndStop) {
    // Every animation file missing: each clip lasts 0 ms.
    const auto mesh = scenefix::skinnedMesh();
    ASSERT_EQ(creature_.loadModel("crow.emd", mesh, pool_), gfx::kOk);
    AnimationSchedule s;
    s.build(scene::creatures::kCrowClips, calls_, random_);
    int callsMade = 0;
    // Passing entries of 0 ms never uses up the 3000 ms, so play has to give up by itself or this
    // call would not return.
    s.play(creature_, 3000.0f, random_, [&](sound::SoundId) { ++callsMade; });
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(s.length(), 30);
    EXPECT_EQ(callsMade, 0);
}

// A whole schedule of 30 clips of 4 s played in frames of the given length: the crow calls 15
// times, each entry at most once, when frames are short enough to land in the 50 ms window.
TEST_F(Schedule, CallsOncePerClipWhenAFrameLandsInItsWindow) {
    loadCreature(6, 4000);
    struct Case {
        float frameMs;
        int calls;
    };
    // With 100 ms frames the call at 1233.33 ms falls between 1200 and 1300, and 1300 is already
    // past the window's end at 1283.33. Steps of 20 ms land in the window more than once (1240,
    // 1260, 1280) and must still call once.
    for (const Case c : {Case{20.0f, 15}, Case{49.0f, 15}, Case{100.0f, 0}}) {
        math::srand(11);
        AnimationSchedule s;
        s.build(scene::creatures::kCrowClips, calls_, random_);
        std::map<sound::SoundId, int> heard;
        // One frame short of the whole, so the schedule has not wrapped: at 20 ms, 5999 frames
        // make 119980 of 120000 ms and the last entry, 29, is still playing.
        const int frames = static_cast<int>(30 * 4000 / c.frameMs) - 1;
        for (int f = 0; f < frames; ++f) {
            s.play(creature_, c.frameMs, random_, [&](sound::SoundId id) { ++heard[id]; });
        }
        int total = 0;
        for (const auto& [id, n] : heard) {
            total += n;
        }
        EXPECT_EQ(total, c.calls) << c.frameMs << " ms frames";
        if (c.calls == 15) {
            EXPECT_EQ(heard[7], 5);
            EXPECT_EQ(heard[8], 5);
            EXPECT_EQ(heard[9], 5);
        }
        EXPECT_EQ(s.position(), 29) << c.frameMs << " ms frames";
        EXPECT_EQ(creature_.currentAnimation(), static_cast<std::uint32_t>(s.entry(29).animation));
    }
}

TEST_F(Schedule, ReshufflesAfterTheLastClipAndCallsAgain) {
    loadCreature(6, 4000);
    math::srand(5);
    AnimationSchedule s;
    s.build(scene::creatures::kCrowClips, calls_, random_);
    int calls = 0;
    // Two rounds less one frame, 11999 in all. The second round calls 15 times again only if the
    // entries' calls are due anew after the wrap.
    for (int f = 0; f < 2 * 30 * 4000 / 20 - 1; ++f) {
        s.play(creature_, 20.0f, random_, [&](sound::SoundId) { ++calls; });
    }
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(s.position(), 29);
}

TEST_F(Schedule, TheModelPlaysTheCurrentEntryAtTheScheduleTime) {
    loadCreature(6, 4000);
    AnimationSchedule s;
    s.build(scene::creatures::kPumpkinClips, {}, random_);
    // Entry 0 uses up 4000 ms and the other 100 carry over into entry 1. The pumpkin's entries
    // have no sound, so the call can stay empty.
    s.play(creature_, 4100.0f, random_, {});
    EXPECT_EQ(s.position(), 1);
    EXPECT_FLOAT_EQ(s.time(), 100.0f);
    EXPECT_EQ(creature_.currentAnimation(), static_cast<std::uint32_t>(s.entry(1).animation));
    EXPECT_FLOAT_EQ(creature_.time(), 100.0f);
}

}  // namespace
