/*
 * Steps the shot sequencer over tiny track sets and checks which shot the camera is on, when it
 * cuts and what it tells its host. A test loads tracks, joins them with a FakeHost and a random
 * source, calls start() and then steps frame by frame. The host's snapshots count the cuts, and
 * its skeletons keep the choice made at each. The random source decides both the playlist's order
 * and the skeleton choices, so a fixed one makes the results exact.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "math/random.hpp"
#include "scene/shot_sequencer.hpp"
#include "track_file.hpp"

namespace {

using scene::ShotEntry;
using tracktest::Track;

// The rest of the scene as the sequencing sees it: counts the snapshots, keeps the skeleton and
// holds a few map objects.
struct FakeHost : scene::ShotHost {
    void renderTransitionSnapshot() override { ++snapshots; }
    void setSkeletonChoice(int choice) override { skeletons.push_back(choice); }
    int mapObjectCount() const override { return static_cast<int>(objects.size()); }
    // Object numbers index the vector unchecked, so they have to stay between 0 and
    // mapObjectCount() - 1.
    bool isMapShot(int o) const override { return objects[static_cast<std::size_t>(o)].shot; }
    scene::TrackFollower* mapFollower(int o) override {
        // A negative track means the object follows no path, which is reported as null. The
        // pointer leads into the vector, so objects has to have its final size before the
        // sequencer starts.
        auto& obj = objects[static_cast<std::size_t>(o)];
        return obj.follower.track >= 0 ? &obj.follower : nullptr;
    }
    int mapStartSegment(int o) const override { return objects[static_cast<std::size_t>(o)].start; }
    bool mapShotActive(int o) const override { return objects[static_cast<std::size_t>(o)].active; }
    void setMapShotActive(int o, bool a) override { objects[static_cast<std::size_t>(o)].active = a; }

    struct Object {
        scene::TrackFollower follower;
        int start = 0;
        bool shot = false;
        bool active = false;
    };
    std::vector<Object> objects;
    int snapshots = 0;
    std::vector<int> skeletons;
};

// With each draw at 0, a shuffle only swaps entry 0 with itself, so the list keeps its build
// order. The skeleton choice is then 0 as well.
float zero() {
    return 0.0f;
}

// A shot of `length` units at speed 1 along +x, starting at x0.
Track shot(float x0, float length) {
    return tracktest::straight({x0, 0, 0}, {x0 + length, 0, 0}, 1);
}

// Tracks 0..7 are paths, 8..16 shots of 10 units starting at x = 100 × track.
std::vector<Track> shots(int last) {
    std::vector<Track> tracks;
    for (int i = 0; i <= last; ++i) {
        Track t = shot(100.0f * static_cast<float>(i), 10.0f);
        t.notAShot = i < 8;
        tracks.push_back(t);
    }
    return tracks;
}

// Fits only tracks made by shots(): each starts at 100 times its number and is 10 long, so an eye
// at 809 gives 8 and never reaches the next hundred.
int trackUnder(const scene::SceneCamera& c) {
    return static_cast<int>(c.eye.x / 100.0f);
}

TEST(ShotSequencer, StartsWithoutACutAndCutsInTheFrameTheShotWraps) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, shots(16)));
    FakeHost host;
    scene::ShotSequencer seq(set, host, zero);  // idle shuffle: 8, 9, ..., 16, then the favourites
    seq.start();
    // Placing the first shot is not a cut, so the host hears nothing yet.
    EXPECT_EQ(host.snapshots, 0);
    EXPECT_TRUE(host.skeletons.empty());
    EXPECT_FLOAT_EQ(seq.camera().eye.x, 800.0f);

    for (int i = 0; i < 9; ++i) {
        seq.frameStep(1.0f);
    }
    EXPECT_NEAR(seq.camera().eye.x, 809.0f, 1e-3f);
    EXPECT_EQ(host.snapshots, 0);
    seq.frameStep(1.5f);  // runs past the end: the next shot starts at once, at its first point
    EXPECT_EQ(host.snapshots, 1);
    EXPECT_EQ(host.skeletons, std::vector<int>{0});
    EXPECT_EQ(seq.playlist().current(), 1);
    EXPECT_FLOAT_EQ(seq.camera().eye.x, 900.0f);
    // The step would have ended 0.5 past the end at 810. That remainder is dropped, not carried
    // into the next shot.
    EXPECT_EQ(seq.camera().distance, 0.0f);
    EXPECT_EQ(seq.camera().segment, 0);
}

// A whole list is played, rebuilt, and the shots go on; each cut is one snapshot.
TEST(ShotSequencer, RebuildsThePlaylistWhenItRunsOut) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, shots(16)));
    FakeHost host;
    math::srand(7);
    scene::ShotSequencer seq(set, host, math::frand);
    seq.start();
    const int length = seq.playlist().length();
    // Shots 8 to 16 once each, and the four favourites three more times: 21 entries.
    ASSERT_EQ(length, 9 + 12);
    std::vector<int> played{trackUnder(seq.camera())};
    // A shot of 10 units lasts 11 frames, as only the step beyond its end cuts. These 264 frames
    // therefore give 24 cuts, three more than the list has entries.
    for (int frame = 0; frame < 11 * (length + 3); ++frame) {
        const int cuts = host.snapshots;
        seq.frameStep(1.0f);
        // Cuts are followed rather than changes of track, because the shuffled list may hold the
        // same favourite twice in a row.
        if (host.snapshots != cuts) {
            played.push_back(trackUnder(seq.camera()));
        }
    }
    EXPECT_EQ(host.snapshots, length + 3);
    EXPECT_EQ(static_cast<int>(host.skeletons.size()), host.snapshots);
    for (int s : host.skeletons) {
        EXPECT_TRUE(s >= 0 && s <= scene::kNoSkeleton);
    }
    // Cut 21 opens the rebuilt list at entry 0, so cut 24 stands at entry 3.
    EXPECT_EQ(seq.playlist().current(), 3);
    EXPECT_NE(played[static_cast<std::size_t>(length)], played[static_cast<std::size_t>(length - 1)]);
}

// Entries that name missing tracks or tracks without a segment are passed over without a cut.
TEST(ShotSequencer, SkipsShotsThatCannotPlay) {
    std::vector<Track> tracks = shots(9);
    // A segment needs four points, so track 8 stays in the list but cannot play. Tracks 14 to 16
    // do not exist, which leaves 9 as the only shot.
    tracks[8].points.resize(3);  // no segment
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, tracks));
    FakeHost host;
    scene::ShotSequencer seq(set, host, zero);  // list: 8, 9, then the favourites 8 14 15 16
    seq.start();
    EXPECT_FALSE(seq.holding());
    EXPECT_FLOAT_EQ(seq.camera().eye.x, 900.0f);
    for (int frame = 0; frame < 200; ++frame) {
        seq.frameStep(1.0f);
        EXPECT_EQ(trackUnder(seq.camera()), 9);
    }
    // 200 frames hold 18 rounds of 11 with 2 left over, so 18 cuts. Entries passed over and
    // rebuilds in between must add none.
    EXPECT_EQ(host.snapshots, 200 / 11 + (200 % 11 == 10 ? 1 : 0));
}

TEST(ShotSequencer, HoldsForeverWhenNoShotCanPlay) {
    // No tracks at all, paths only, and a path beside an empty track. The list still names shots
    // each time, so the search for a playable one has to give up instead of rebuilding without
    // end.
    const std::vector<std::vector<Track>> sets = {{}, shots(7), {tracktest::path(shot(0, 10)), Track{}}};
    for (const auto& tracks : sets) {
        scene::CameraTrackSet set;
        ASSERT_TRUE(tracktest::load(set, tracks));
        FakeHost host;
        scene::ShotSequencer seq(set, host, zero);
        seq.start();
        EXPECT_TRUE(seq.holding());
        const math::Vector3 eye = seq.camera().eye;
        for (int frame = 0; frame < 100; ++frame) {
            seq.frameStep(10.0f);
        }
        EXPECT_EQ(host.snapshots, 0);
        EXPECT_EQ(seq.camera().eye.x, eye.x);
    }
}

TEST(ShotSequencer, OneTrackOverAndOverCutsToItselfAtEachWrap) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, shots(12)));
    FakeHost host;
    // One draw is used per cut, in this order: 0.1 gives 0, 0.6 gives 2, 1.0 gives none and 0.3
    // gives 1. A draw spent elsewhere, such as on a shuffle, would shift the choices expected
    // below.
    std::array<float, 4> draws = {0.1f, 0.6f, 1.0f, 0.3f};
    std::size_t next = 0;
    scene::ShotSequencer seq(set, host, [&] { return draws[next++ % draws.size()]; });
    seq.playOnlyTrack(3);  // a path of the map, but a developer may look along it
    seq.start();
    EXPECT_FLOAT_EQ(seq.camera().eye.x, 300.0f);
    for (int frame = 0; frame < 44; ++frame) {
        seq.frameStep(1.0f);
        EXPECT_EQ(trackUnder(seq.camera()), 3);
    }
    EXPECT_EQ(host.snapshots, 4);
    EXPECT_EQ(host.skeletons, (std::vector<int>{0, 2, scene::kNoSkeleton, 1}));

    FakeHost other;
    scene::ShotSequencer missing(set, other, zero);
    missing.playOnlyTrack(40);
    missing.start();
    EXPECT_TRUE(missing.holding());
}

TEST(ShotSequencer, AMapShotWatchesItsObjectUntilThePathWraps) {
    Track path = tracktest::path(tracktest::straight({0, 0, 0}, {0, 0, 60}, 2));
    // Point 3 begins the second segment, at z 30. In a map shot its target is where the camera
    // stands, while the object is what it looks at.
    path.points[3].target = math::Vector3{50, 0, 30};
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, {path}));
    FakeHost host;
    host.objects.resize(2);
    host.objects[1].shot = true;
    // The follower is put on segment 0 on purpose, so that finding it on segment 1 after start()
    // shows the shot moved it.
    ASSERT_TRUE(scene::placeFollower(set, host.objects[1].follower, 0, 0, false));
    host.objects[1].start = 1;
    scene::ShotSequencer seq(set, host, zero);  // list: 8 14 15 16 x3 (missing), map object 1
    seq.start();
    EXPECT_EQ(seq.playlist().currentEntry(), (ShotEntry{1, true}));
    // The flag works both ways: the sequencer sets it when the shot begins, and the map clears it
    // when the path wraps, which ends the shot.
    EXPECT_TRUE(host.objects[1].active);
    EXPECT_EQ(host.objects[1].follower.segment, 1);
    EXPECT_FLOAT_EQ(host.objects[1].follower.eye.z, 30.0f);

    host.objects[1].follower.eye = {0, 0, 40};  // where the map moved it
    seq.frameStep(1.0f);
    EXPECT_FLOAT_EQ(seq.camera().eye.x, 50.0f);
    EXPECT_NEAR(seq.camera().yaw, 180.0f - 11.3099f, 1e-3f);  // toward (-50, 0, 10)
    EXPECT_EQ(host.snapshots, 0);

    host.objects[1].active = false;  // the map saw its path wrap
    seq.frameStep(1.0f);
    EXPECT_EQ(host.snapshots, 1);
    EXPECT_TRUE(host.objects[1].active);  // the only shot, so it begins again
}

TEST(ShotSequencer, SkeletonChoiceIsNoneOnlyAtTheGeneratorsMaximum) {
    // The results match four times r with the fraction cut off: 0.74 gives 2.96 and so 2, and the
    // value just below 1 still gives 3. Only 1.0 itself reaches 4, which stands for no skeleton.
    const std::pair<float, int> cases[] = {{0.0f, 0},
                                           {0.2499f, 0},
                                           {0.25f, 1},
                                           {0.74f, 2},
                                           {32766.0f / 32767.0f, 3},
                                           {1.0f, scene::kNoSkeleton}};
    for (const auto& [r, choice] : cases) {
        EXPECT_EQ(scene::skeletonChoice(r), choice) << r;
    }
}

}  // namespace
