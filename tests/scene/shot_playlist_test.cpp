#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "scene/shot_playlist.hpp"
#include "track_file.hpp"

namespace {

using scene::ShotEntry;
using tracktest::Track;

// A random source that plays back a script, then zeros, and counts its draws.
struct Script {
    std::vector<float> values;
    std::size_t used = 0;
    float operator()() { return used < values.size() ? values[used++] : (++used, 0.0f); }
};

// Tracks 0 to 7 are paths, 8 to `last` shots, like the shipped file.
std::vector<Track> shippedLike(int last) {
    std::vector<Track> tracks;
    for (int i = 0; i <= last; ++i) {
        Track t = tracktest::straight({0, 0, 0}, {10, 0, static_cast<float>(i)}, 1);
        t.notAShot = i < 8;
        tracks.push_back(t);
    }
    return tracks;
}

TEST(ShotPlaylist, HoldsEveryShotOnceTheFavouritesFourTimesAndTheMapShots) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, shippedLike(18)));
    scene::ShotPlaylist list;
    Script random{{0.37f, 0.1f, 0.9f, 0.5f, 0.25f, 0.75f}};
    const int mapShots[] = {3, 9};
    list.build(set, mapShots, std::ref(random));
    ASSERT_EQ(list.length(), 11 + 12 + 2);
    EXPECT_EQ(list.current(), 0);
    std::map<int, int> tracks;
    std::vector<int> objects;
    for (int i = 0; i < list.length(); ++i) {
        const ShotEntry e = list.entry(i);
        if (e.mapShot) {
            objects.push_back(e.index);
        } else {
            ++tracks[e.index];
        }
    }
    for (int t = 8; t <= 18; ++t) {
        const bool favourite = t == 8 || t == 14 || t == 15 || t == 16;
        EXPECT_EQ(tracks[t], favourite ? 4 : 1) << "track " << t;
    }
    EXPECT_EQ(tracks.size(), 11u);
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (std::vector<int>{3, 9}));
}

// With no tracks at all the list still names the four favourites three times over.
TEST(ShotPlaylist, WithoutTracksHoldsTheTwelveFavourites) {
    scene::CameraTrackSet set;
    scene::ShotPlaylist list;
    Script random;
    list.build(set, {}, std::ref(random));
    EXPECT_EQ(list.length(), 12);
    EXPECT_EQ(list.entry(0), (ShotEntry{8, false}));
    EXPECT_EQ(list.entry(11), (ShotEntry{16, false}));
    EXPECT_EQ(list.entry(12), ShotEntry{});
    EXPECT_EQ(list.entry(-1), ShotEntry{});
}

TEST(ShotPlaylist, ShufflesTwentyFiveToOneHundredTwentyFiveTimes) {
    scene::CameraTrackSet set;
    const std::pair<float, std::size_t> cases[] = {{0.0f, 25}, {0.5f, 75}, {1.0f, 125}};
    for (const auto& [first, swaps] : cases) {
        scene::ShotPlaylist list;
        Script random{{first}};
        list.build(set, {}, std::ref(random));
        EXPECT_EQ(random.used, 1 + 2 * swaps) << first;
    }
}

// Build order with an idle shuffle: 8, 9, then 8 14 15 16 three times. The second build moves a
// 16 to the front, which would repeat the 16 just played, so first and last trade places.
TEST(ShotPlaylist, ARebuildNeverStartsWithTheShotThatEndedTheOldList) {
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, shippedLike(9)));
    scene::ShotPlaylist list;
    Script idle;
    list.build(set, {}, std::ref(idle));
    ASSERT_EQ(list.length(), 14);
    ASSERT_EQ(list.entry(13), (ShotEntry{16, false}));

    auto at = [](int i) { return (static_cast<float>(i) + 0.5f) / 14.0f; };
    Script swaps{{0.0f, at(0), at(5), at(13), at(1)}};  // 25 swaps: (0, 5), (13, 1), then idle
    list.build(set, {}, std::ref(swaps));
    EXPECT_EQ(list.entry(0), (ShotEntry{9, false}));
    EXPECT_EQ(list.entry(13), (ShotEntry{16, false}));
    EXPECT_EQ(list.entry(1), (ShotEntry{16, false}));
    EXPECT_EQ(list.entry(5), (ShotEntry{8, false}));
}

// The very first build has nothing to compare with: a list that starts with shot 0 (the value an
// empty entry would have) stays as shuffled.
TEST(ShotPlaylist, TheFirstBuildSwapsNothing) {
    std::vector<Track> tracks = shippedLike(9);
    tracks[0].notAShot = false;
    scene::CameraTrackSet set;
    ASSERT_TRUE(tracktest::load(set, tracks));
    scene::ShotPlaylist list;
    Script idle;
    list.build(set, {}, std::ref(idle));
    EXPECT_EQ(list.entry(0), (ShotEntry{0, false}));
    EXPECT_EQ(list.entry(list.length() - 1), (ShotEntry{16, false}));
}

TEST(ShotPlaylist, StopsAtItsCapacity) {
    scene::CameraTrackSet set;
    std::vector<int> many(200);
    for (int i = 0; i < 200; ++i) {
        many[static_cast<std::size_t>(i)] = i;
    }
    scene::ShotPlaylist list;
    Script random;
    list.build(set, many, std::ref(random));
    EXPECT_EQ(list.length(), scene::ShotPlaylist::kCapacity);
    EXPECT_EQ(list.entry(99), (ShotEntry{87, true}));
    for (int i = 0; i < 99; ++i) {
        EXPECT_FALSE(list.next());
    }
    EXPECT_TRUE(list.next());
}

}  // namespace
