/*
 * Checks what a camera track set takes from a byte image of a track file and what it refuses. The
 * inputs come from the shared track writer, and a test patches single bytes or cuts the end where
 * the writer can't produce the wanted state. Good images are compared field by field with what was
 * written. Bad ones sit in a table that feeds one parameterised test, which loads a good image
 * first and then expects an empty set and a fitting error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "scene/camera_track_set.hpp"
#include "track_file.hpp"

namespace {

using tracktest::Track;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<std::uint8_t> twoGoodTracks() {
    return tracktest::writeTracks(
        {tracktest::straight({0, 0, 0}, {30, 0, 0}, 1), tracktest::straight({0, 0, 0}, {0, 0, 60}, 2)});
}

// Seven points make two segments because neighbours share a control point: points 0 to 3, then 3
// to 6. The run of 30 therefore splits into two lengths of 15.
TEST(TrackLoad, ReadsTracksPointsTargetsAndFlags) {
    Track shot = tracktest::straight({0, 0, 0}, {30, 0, 0}, 2);
    shot.points[0].target = math::Vector3{5, 6, 7};
    shot.points[3].pause = 2.0f;
    shot.points[3].speed = 0.5f;
    std::vector<Track> tracks = {tracktest::path(tracktest::straight({0, 0, 0}, {0, 9, 0}, 1)), shot};
    std::vector<std::uint8_t> bytes = tracktest::writeTracks(tracks);
    // The writer stores 0 here, so the flag is patched in: four bytes of track count, then four of
    // point count, come before it.
    bytes[4 + 4] = 1;  // loop flag of track 0

    scene::CameraTrackSet set;
    ASSERT_TRUE(set.load(bytes));
    ASSERT_EQ(set.trackCount(), 2);
    EXPECT_TRUE(set.track(0)->notAShot);
    EXPECT_TRUE(set.track(0)->loop);
    EXPECT_FALSE(set.track(1)->notAShot);
    EXPECT_EQ(set.track(1)->pointCount, 7);
    EXPECT_EQ(set.track(1)->segmentCount, 2);
    EXPECT_TRUE(set.track(1)->points[0].hasTarget);
    EXPECT_FLOAT_EQ(set.track(1)->points[0].target.z, 7.0f);
    EXPECT_FALSE(set.track(1)->points[3].hasTarget);
    EXPECT_FLOAT_EQ(set.track(1)->points[3].pause, 2.0f);
    EXPECT_FLOAT_EQ(set.track(1)->points[3].speed, 0.5f);
    EXPECT_NEAR(set.track(1)->segmentLengths[0], 15.0f, 1e-3f);
    EXPECT_NEAR(set.track(1)->segmentLengths[1], 15.0f, 1e-3f);
    EXPECT_EQ(set.track(2), nullptr);
    EXPECT_EQ(set.track(-1), nullptr);
}

// The shipped file keeps stray bytes in the upper half of the point count; only the lower half counts.
TEST(TrackLoad, PointCountUsesOnlyItsLowerHalf) {
    Track t = tracktest::straight({0, 0, 0}, {30, 0, 0}, 2);
    t.countHighBits = 0xC2A4;
    scene::CameraTrackSet set;
    // The stored count is 0xC2A40007, of which the lower half is 7.
    ASSERT_TRUE(set.load(tracktest::writeTracks({t})));
    EXPECT_EQ(set.track(0)->pointCount, 7);
}

TEST(TrackLoad, ShortTracksHaveNoSegmentsAndFlagBytesOtherThanOneAreClear) {
    Track two;
    // A segment takes four control points, so two points load as a track without any.
    two.points = {{{0, 0, 0}}, {{1, 0, 0}}};
    Track none;
    std::vector<std::uint8_t> bytes = tracktest::writeTracks({two, none});
    bytes[4 + 5] = 2;  // not-a-shot byte of track 0: not 1, so clear
    scene::CameraTrackSet set;
    ASSERT_TRUE(set.load(bytes));
    EXPECT_EQ(set.track(0)->segmentCount, 0);
    EXPECT_FALSE(set.track(0)->notAShot);
    EXPECT_FALSE(set.hasSegments(0));
    EXPECT_EQ(set.track(1)->pointCount, 0);
    // Zero tracks is a valid file of just the four count bytes, and it replaces the two tracks
    // loaded above.
    EXPECT_TRUE(set.load(tracktest::writeTracks({})));
    EXPECT_EQ(set.trackCount(), 0);
}

// The bytes are built by a function, so the work runs inside the test and not while the static
// table is set up.
struct Refusal {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* reason;  // a part of the error text
};

// The changed track comes second, after a good one, so the fault is met only once a track has
// already been read.
std::vector<std::uint8_t> withTrack(const std::function<void(Track&)>& change) {
    Track t = tracktest::straight({0, 0, 0}, {30, 0, 0}, 2);
    change(t);
    return tracktest::writeTracks({tracktest::straight({0, 0, 0}, {1, 2, 3}, 1), t});
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
}

// The 64 zeroed six-byte headers are 64 empty tracks, enough bytes for a count of 51, so that case
// can fail only on the count itself.
std::vector<std::uint8_t> countOf(std::int32_t n) {
    platform::ByteWriter w;
    w.i32(n);
    for (int i = 0; i < 64; ++i) {
        w.raw(std::string(6, '\0'));
    }
    return w.bytes();
}

// The cuts follow from the sizes: a header is 6 bytes, a point 21, or 33 with a target.
// CountBeyondBytes leaves 16 bytes where three tracks need at least 4 + 18. EndsInHeader drops the
// last track's seven points and half its header.
const Refusal kRefusals[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, "track count"},
    {"ShortCount",
     [] {
         return std::vector<std::uint8_t>{1, 0};
     },
     "track count"},
    {"NegativeCount", [] { return countOf(-1); }, "-1 tracks"},
    {"TooManyTracks", [] { return countOf(51); }, "51 tracks"},
    {"CountBeyondBytes", [] { return cut(countOf(3), 64 * 6 - 12); }, "shorter than its 3 tracks"},
    {"TooManyPoints", [] { return withTrack([](Track& t) { t.points.resize(151, t.points[0]); }); },
     "151 points"},
    {"EndsInHeader", [] { return cut(twoGoodTracks(), 7 * 21 + 3); }, "track header"},
    {"EndsInPoint", [] { return cut(twoGoodTracks(), 3); }, "track 1"},
    {"EndsInTarget",
     [] {
         // Speed and pause take the last 8 bytes, so cutting 9 reaches one byte into the target.
         return cut(withTrack([](Track& t) { t.points[6].target = math::Vector3{1, 1, 1}; }), 9);
     },
     "ends inside point 6"},
    {"NaNPosition", [] { return withTrack([](Track& t) { t.points[2].at.y = kNaN; }); }, "point 2"},
    {"InfiniteTarget",
     [] { return withTrack([](Track& t) {
              t.points[3].target = math::Vector3{0, kInf, 0};
          }); }, "point 3"},
    {"NaNSpeed", [] { return withTrack([](Track& t) { t.points[0].speed = kNaN; }); }, "point 0"},
    {"InfinitePause", [] { return withTrack([](Track& t) { t.points[3].pause = -kInf; }); }, "point 3"},
    {"SegmentOfNoLength",
     [] {
         return withTrack([](Track& t) {
             // All four control points of the second segment now coincide, while the first keeps
             // its length.
             for (int i = 4; i < 7; ++i) {
                 t.points[static_cast<std::size_t>(i)].at = t.points[3].at;
             }
         });
     },
     "no length"},
    {"LengthOverflows",
     [] {
         return withTrack([](Track& t) {
             // Both values are finite floats, but their difference of 6e38 is beyond the float
             // range, so the fault shows only in the length.
             t.points[0].at.x = -3e38f;
             t.points[3].at.x = 3e38f;
         });
     },
     "length is not finite"},
    {"TrailingBytes",
     [] {
         auto b = twoGoodTracks();
         b.push_back(0);
         return b;
     },
     "after its last track"},
};

class TrackLoadRefusal : public testing::TestWithParam<Refusal> {};

// A bad file is refused whole: even the good tracks before the fault are dropped, and what was
// loaded before is gone, so the scene runs as without the file.
TEST_P(TrackLoadRefusal, LeavesTheSetEmptyAndSaysWhy) {
    scene::CameraTrackSet set;
    // Without this load the set would be empty anyway, and the count of 0 below would prove
    // nothing.
    ASSERT_TRUE(set.load(twoGoodTracks()));
    std::string error;
    EXPECT_FALSE(set.load(GetParam().bytes(), &error));
    EXPECT_EQ(set.trackCount(), 0);
    EXPECT_FALSE(set.hasSegments(0));
    // Matching the reason makes sure the intended fault was hit and not some other one.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(BadFiles, TrackLoadRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
