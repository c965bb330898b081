/*
 * Checks that the generated track and map files read back as planned. The track tests share the
 * scene data that is built once: two look at the tracks as the loader returns them, and the third
 * steps through the raw bytes, so it sees a field the loaded tracks do not expose. The map test
 * parses the written bytes into a fresh map and compares it row by row with tables laid out in
 * file order, so an object's index there is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/byte_io.hpp"
#include "scene_data_fixture.hpp"
#include "world/world_layout.hpp"
#if __has_include("scene/emp_reader.hpp")
#include "scene/emp_reader.hpp"
// Without the reader's header the map test is left out and the track tests still build.
#define GRAVEMOOR_HAS_MAP_READER 1
#endif

namespace {

using namespace scene_data_test;

// The track number decides the role: 0 and 1 are open paths, 2 to 7 are loops, and 8 to 18 are
// shots, which do not loop.
TEST(TrackFile, ReadsBackWithNineteenTracksAndTheirFlags) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded) << d.trackError;
    ASSERT_EQ(d.tracks->trackCount(), kTrackCount);
    for (int i = 0; i < kTrackCount; ++i) {
        const scene::CameraTrack& t = *d.tracks->track(i);
        EXPECT_EQ(t.notAShot, i < kFirstShot) << i;
        EXPECT_EQ(t.loop, i >= 2 && i < kFirstShot) << i;
        EXPECT_LE(t.pointCount, scene::evd::kMaxPoints) << i;
        // Neighbouring segments share an end point, so n segments take 3n + 1 points: 7 points
        // make 2 segments, while 8 would leave a remainder of 2 and fail.
        EXPECT_EQ(t.pointCount % 3, 1) << i;
        EXPECT_EQ(t.segmentCount, (t.pointCount - 1) / 3) << i;
    }
}

TEST(TrackFile, PointCountsGoOutWithTheirUpperHalfZero) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    platform::ByteReader in(d.evd);
    ASSERT_EQ(in.i32(), kTrackCount);
    for (int i = 0; i < kTrackCount; ++i) {
        const std::uint32_t field = in.u32();
        EXPECT_EQ(field >> 16, 0u) << i;
        // The count field has already taken four bytes of the header.
        in.skip(scene::evd::kTrackHeaderBytes - 4);
        for (std::uint32_t p = 0; p < (field & scene::evd::kPointCountMask); ++p) {
            in.skip(12);
            // The flag is the byte after the 12 skipped ones and decides how long the point is.
            // Those 13 bytes are already consumed, so they come off either size before the rest is
            // skipped.
            const bool target = in.u8() == scene::evd::kFlagSet;
            in.skip((target ? scene::evd::kPointWithTargetBytes : scene::evd::kPointBytes) - 13);
        }
    }
    EXPECT_TRUE(in.ok());
    // Ending exactly on the last byte shows that the counts, flags and sizes used for stepping add
    // up to the whole file.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(TrackFile, LoopsCloseWithoutAKink) {
    const SceneData& d = sceneData();
    ASSERT_TRUE(d.tracksLoaded);
    for (int i = 2; i < kFirstShot; ++i) {
        const scene::CameraTrack& t = *d.tracks->track(i);
        const auto& first = t.points[0].position;
        const auto& last = t.points[t.pointCount - 1].position;
        EXPECT_FLOAT_EQ(math::length(math::subtract(first, last)), 0.0f) << i;
        const math::Vector3 out = math::subtract(t.points[1].position, first);
        const math::Vector3 in = math::subtract(last, t.points[t.pointCount - 2].position);
        // Only the directions on either side of the join are compared, so the distances to the
        // neighbouring points may differ. A cosine of 0.9999 allows a bend of about 0.8 degrees.
        // If either neighbour coincided with the join, the division would give NaN and the check
        // would fail.
        const float cosine = math::dot(out, in) / (math::length(out) * math::length(in));
        EXPECT_GT(cosine, 0.9999f) << "track " << i << " turns at its join";
    }
}

#ifdef GRAVEMOOR_HAS_MAP_READER
TEST(MapFile, ReadsBackWithItsSlotsAndObjects) {
    const SceneData& d = sceneData();
    scene::emp::Map map;
    std::string error;
    // This parses the written bytes and not the map the fixture already holds in memory, so errors
    // in writing show up too.
    ASSERT_TRUE(scene::emp::readEmp(d.emp, map, error)) << error;
    ASSERT_EQ(map.slots.size(), 9u);
    // Both counts are asserted, because the loops below index slots and objects by fixed numbers.
    ASSERT_EQ(map.objects.size(), 18u);
    struct SlotRow {
        const char *mesh, *animation;
        int alpha;
    };
    const SlotRow slots[9] = {
        {"env.EMD", "none", 50},         {"moon.EMD", "none", 50},        {"witch.EMD", "none", 50},
        {"ghost1.EMD", "Ghost1.ESA", 0}, {"ghost2.EMD", "Ghost2.ESA", 0}, {"bat.EMD", "bat.ESA", 50},
        {"skull.EMD", "skull1.ESA", 50}, {"skull.EMD", "skull2.ESA", 50}, {"skull.EMD", "skull3.ESA", 50}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(map.slots[i].meshFile, slots[i].mesh) << i;
        EXPECT_EQ(map.slots[i].animationFile, slots[i].animation) << i;
        EXPECT_EQ(map.slots[i].alphaReference, slots[i].alpha) << i;
    }
    struct ObjectRow {
        int slot, kind, track;
        float size;
    };
    // Rows follow the order of objects in the file: scenery at 0 and 1, witches at 2 and 3, ghosts
    // at 4 and 5, bats at 6 to 14 and skulls at 15 to 17. A track of -1 means the object stands
    // still.
    std::vector<ObjectRow> objects = {
        {0, 0, -1, world::kEnvironmentHeight}, {1, 0, -1, world::kMoonHeight},
        {2, 0, 0, world::kWitchHeight},        {2, 0, 1, world::kWitchHeight},
        {3, 1, 2, world::kGhostHeights[0]},    {4, 1, 3, world::kGhostHeights[1]}};
    for (int i = 0; i < 9; ++i) {
        objects.push_back({5, 0, 4, world::kBatHeight});
    }
    // The last two skulls take their tracks in swapped order: slot 7 rides track 7 and slot 8
    // rides track 6.
    for (const ObjectRow& skull :
         {ObjectRow{6, 2, 5, 35.6f}, ObjectRow{7, 2, 7, 35.6f}, ObjectRow{8, 2, 6, 35.6f}}) {
        objects.push_back(skull);
    }
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A quarter turn about the vertical axis, expected on every object that follows a track.
    const std::array<float, 16> facePath{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 18; ++i) {
        const scene::emp::Object& o = map.objects[i];
        EXPECT_EQ(o.modelSlot, objects[i].slot) << i;
        EXPECT_EQ(o.kind, objects[i].kind) << i;
        EXPECT_EQ(o.trackIndex, objects[i].track) << i;
        EXPECT_FLOAT_EQ(o.size, objects[i].size) << i;
        EXPECT_EQ(o.rotation, o.trackIndex < 0 ? identity : facePath) << i;
        EXPECT_EQ(o.followMode, 0) << i;
        EXPECT_FALSE(o.shotFlag) << i;
        EXPECT_EQ(o.maxViewDistance, -1.0f) << i;
        if (o.trackIndex >= 0) {
            EXPECT_GE(o.startSegment, 0) << i;
            // The start must name an existing segment: on a track of 5 segments, 0 to 4 pass and 5
            // fails.
            EXPECT_LT(o.startSegment, d.tracks->track(o.trackIndex)->segmentCount) << i;
        }
    }
    EXPECT_EQ(map.objects[0].position, (std::array<float, 3>{-369.6f, 19.41f, -95.04f}));
    EXPECT_EQ(map.objects[1].position, (std::array<float, 3>{-6654.0f, 2297.0f, 5591.0f}));
    // The flock: nine places a few tens of units apart, nine wing phases; the skulls' fire is
    // spawned at the path position, so they fly on it.
    std::set<std::array<float, 3>> offsets;
    std::set<float> phases;
    for (int i = 6; i <= 14; ++i) {
        offsets.insert(map.objects[i].pathOffset);
        phases.insert(map.objects[i].animationStart);
        EXPECT_LE(std::hypot(map.objects[i].pathOffset[0], map.objects[i].pathOffset[1],
                             map.objects[i].pathOffset[2]),
                  100.0f);
    }
    // A set drops duplicates, so nine entries from nine bats prove that no two share an offset,
    // and likewise for the phases.
    EXPECT_EQ(offsets.size(), 9u);
    EXPECT_EQ(phases.size(), 9u);
    for (int i = 15; i <= 17; ++i) {
        EXPECT_EQ(map.objects[i].pathOffset, (std::array<float, 3>{0, 0, 0})) << i;
    }
}
#endif

}  // namespace
