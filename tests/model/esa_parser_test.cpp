/*
 * Checks the parsing of serialised motion documents into a ModelAnimation. Each test builds
 * documents with motion, alters some of them, turns them into bytes with writeEsa and parses those
 * for a given bone count. Accepted images are checked through chosen keys, refused ones through
 * the result.
 */
#include <gtest/gtest.h>

#include "model/esa_parser.hpp"
#include "model_fixtures.hpp"
#include "platform/byte_io.hpp"

using namespace fixtures;
using platform::ByteWriter;

TEST(EsaParser, ReadsOneTrackPerBone) {
    EsaDocument d = motion(2, 2333, 100);
    d.tracks[1].positions[3].position = {1, 2, 3};
    d.tracks[1].rotations[3].rotation = {0.6f, 0, 0, 0.8f};
    const std::vector<std::uint8_t> bytes = writeEsa(d);
    model::ModelAnimation a;
    ASSERT_TRUE(model::parseEsa(bytes, 2, a));
    EXPECT_EQ(a.duration, 2333u);
    EXPECT_EQ(a.keyInterval, 100u);
    ASSERT_EQ(a.tracks.size(), 2u);
    // Steps from 0 to 2300 give 24 keys, and the closing key at 2333 makes 25.
    ASSERT_EQ(a.tracks[1].positionKeys.size(), 25u);
    EXPECT_EQ(a.tracks[1].positionKeys[24].time, 2333);
    EXPECT_EQ(a.tracks[1].positionKeys[3].y, 2.0f);
    EXPECT_EQ(a.tracks[1].rotationKeys[3].x, 0.6f);
    EXPECT_EQ(a.tracks[1].rotationKeys[3].time, 300);
    // A mesh with fewer bones reads fewer tracks and leaves the rest.
    ASSERT_TRUE(model::parseEsa(bytes, 1, a));
    EXPECT_EQ(a.tracks.size(), 1u);
}

TEST(EsaParser, RefusesWhatPlaybackCouldNotUse) {
    const std::vector<std::uint8_t> good = writeEsa(motion(2, 150, 100));
    model::ModelAnimation a;
    // Every proper prefix, the empty one included, must be refused without leaving tracks behind.
    for (std::size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(model::parseEsa(std::span(good.data(), n), 2, a)) << n;
        EXPECT_TRUE(a.tracks.empty());
    }
    EXPECT_FALSE(model::parseEsa(good, 3, a)) << "fewer tracks than bones";

    EsaDocument zeroInterval = motion(1, 150, 100);
    zeroInterval.keyInterval = 0;
    EXPECT_FALSE(model::parseEsa(writeEsa(zeroInterval), 1, a));

    EsaDocument oneKey = motion(1, 150, 100);
    // The positions keep their three keys (0, 100, 150), so the single rotation key alone causes
    // the refusal.
    oneKey.tracks[0].rotations.resize(1);
    EXPECT_FALSE(model::parseEsa(writeEsa(oneKey), 1, a));

    std::vector<std::uint8_t> wrong = good;
    wrong[4] = 0x01;
    EXPECT_FALSE(model::parseEsa(wrong, 2, a));

    // A zero duration is playable (time simply stays at 0).
    EsaDocument still = motion(1, 0, 100);
    // The loop in motion runs once at 0 and the closing key is also at 0, hence two keys with
    // equal times.
    ASSERT_EQ(still.tracks[0].positions.size(), 2u);
    EXPECT_TRUE(model::parseEsa(writeEsa(still), 1, a));
}
