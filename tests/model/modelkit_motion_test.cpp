/*
 * Checks keyframed motion on a rig of two bones, as single poses and as a baked document. Turns
 * are keyed on a bone by name, then read back through pose (bones with their parents' turns
 * applied), local (one bone by index) or bake (tracks of timed keys). Index 0 is the body and 1
 * the head, the order in which they were added.
 */
#include <gtest/gtest.h>

#include "assets/models/motion.hpp"

using namespace assets::models;

namespace {

Skeleton twoBones() {
    Skeleton rig;
    rig.add("body", "", {0, 1, 0}, {0, 2, 0}, 1);
    rig.add("head", "body", {0, 2, 0}, {0, 3, 0}, 0.5f);
    return rig;
}

}  // namespace

TEST(ModelkitMotion, SamplesEndExactlyAtTheDuration) {
    const Skeleton rig = twoBones();
    // 2400 is a whole multiple of 100 and is refused, as is an interval of zero. 2333 leaves 33
    // over, so its end falls between two grid times.
    EXPECT_THROW(Motion(rig, 2400, 100), std::invalid_argument);
    EXPECT_THROW(Motion(rig, 2333, 0), std::invalid_argument);
    const Motion m(rig, 2333, 100);
    const EsaDocument d = m.bake();
    EXPECT_EQ(d.duration, 2333u);
    EXPECT_EQ(d.keyInterval, 100u);
    ASSERT_EQ(d.tracks.size(), 2u);
    for (const EsaTrack& t : d.tracks) {
        ASSERT_EQ(t.positions.size(), 25u);  // floor(2333 / 100) + 2
        ASSERT_EQ(t.rotations.size(), 25u);
        // Keys 0 to 23 stand on multiples of 100; key 24 follows after only 33, at the duration
        // itself.
        EXPECT_EQ(t.positions[23].time, 2300);
        EXPECT_EQ(t.positions[24].time, 2333);
        for (std::size_t k = 0; k < t.positions.size(); ++k) {
            EXPECT_EQ(t.positions[k].time, t.rotations[k].time);
        }
    }
}

TEST(ModelkitMotion, ChildrenFollowParentsAndClipsLoopAtRest) {
    const Skeleton rig = twoBones();
    Motion m(rig, 1050, 100);
    m.turn("body", 500, 0, 0, 90);  // x turns towards y: the head swings to -x
    m.turn("head", 500, 0, 90, 0);
    const std::vector<Rigid> at = m.pose(500);
    EXPECT_NEAR(length(at[0].translation - Vec3{0, 1, 0}), 0.0f, 1e-5f);
    // The head sits (0, 1, 0) from the body's pivot. Turned 90 degrees about z that is (-1, 0, 0),
    // and adding the pivot (0, 1, 0) gives (-1, 1, 0).
    EXPECT_NEAR(length(at[1].translation - Vec3{-1, 1, 0}), 0.0f, 1e-5f);
    // A point above the head at rest, carried by both turns.
    const Vec3 tip = apply(at[1], Vec3{0, 1, 0});
    EXPECT_NEAR(length(tip - Vec3{-2, 1, 0}), 0.0f, 1e-5f);
    // Unkeyed ends are the rest pose, so the first and last keys of every track agree.
    const EsaDocument d = m.bake();
    for (std::size_t b = 0; b < d.tracks.size(); ++b) {
        const EsaTrack& t = d.tracks[b];
        EXPECT_EQ(t.positions.front().position, rig.bones()[b].head);
        EXPECT_EQ(t.positions.back().position, rig.bones()[b].head);
        EXPECT_NEAR(t.rotations.back().rotation.w, 1.0f, 1e-6f);
    }
}

TEST(ModelkitMotion, KeysAreMetExactlyAndHoldsStayStill) {
    const Skeleton rig = twoBones();
    Motion m(rig, 2030, 50);
    m.turn("head", 400, 30, 0, 0).hold("head", 400, 900).turn("head", 1400, -20, 0, 0);
    const Quat q = m.local(1, 400).rotation;
    const Quat want = euler(30, 0, 0);
    // The dot product of two unit quaternions is 1 for the same rotation with the same sign; the
    // negated twin would give -1 and fail.
    EXPECT_NEAR(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w, 1.0f, 1e-6f);
    for (float t : {450.0f, 650.0f, 899.0f}) {
        const Quat h = m.local(1, t).rotation;
        EXPECT_NEAR(h.x * want.x + h.y * want.y + h.z * want.z + h.w * want.w, 1.0f, 1e-6f) << t;
    }
    // Rotations of consecutive keys stay in one hemisphere, so no blend takes the long way round.
    const EsaDocument d = m.bake();
    for (std::size_t k = 1; k < d.tracks[1].rotations.size(); ++k) {
        const Quat a = d.tracks[1].rotations[k - 1].rotation, b = d.tracks[1].rotations[k].rotation;
        EXPECT_GT(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, 0.0f);
    }
}
