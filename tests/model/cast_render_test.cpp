#include <gtest/gtest.h>

#include <string>

#include "cast_fixture.hpp"
#include "support/gl_test.hpp"

using cast_test::CastFrame;
using cast_test::castMembers;

namespace {

// Keeps what lies between the first '/' and the first '.', so "Meshes/Ghost1.ESA" becomes
// "Ghost1". The bat's mesh and clip both become "bat", and the "_rest_" in the mesh's picture
// names keeps them apart.
std::string stem(const char* path) {
    std::string s(path);
    s = s.substr(s.find('/') + 1);
    return s.substr(0, s.find('.'));
}

class CastRender : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!frame_.open(error)) {
            fixtures::skipOrFailWithoutGl(error);
        }
    }
    CastFrame frame_;
};

}  // namespace

TEST_F(CastRender, EveryModelFillsItsProjectedBoundsAndNothingElse) {
    for (const cast_test::CastMember& member : castMembers()) {
        model::Model m;
        // The rest pose: the box the scene fits and places is the rest pose's.
        ASSERT_TRUE(frame_.load(member, nullptr, m)) << member.mesh;
        for (float yaw : {0.0f, 90.0f, 35.0f}) {
            const std::string name = stem(member.mesh) + "_rest_" + std::to_string(static_cast<int>(yaw));
            SCOPED_TRACE(name);
            const std::vector<std::uint32_t> px = frame_.draw(m, member, 0, yaw, 1.0f, name);
            ASSERT_EQ(px.size(), std::size_t{CastFrame::kWidth} * CastFrame::kHeight);
            const cast_test::ScreenRect r = frame_.projectedBounds(m);
            std::size_t changed = 0, inside = 0;
            for (std::uint32_t y = 0; y < CastFrame::kHeight; ++y) {
                for (std::uint32_t x = 0; x < CastFrame::kWidth; ++x) {
                    if (!cast_test::differs(px[std::size_t{y} * CastFrame::kWidth + x],
                                            CastFrame::kBackdrop)) {
                        continue;
                    }
                    ++changed;
                    // Pixels are tested at their centres, with 2 pixels of slack on every side for
                    // edge rounding.
                    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                    inside += (fx >= r.x0 - 2 && fx <= r.x1 + 2 && fy >= r.y0 - 2 && fy <= r.y1 + 2) ? 1 : 0;
                }
            }
            // A sensible share of its own box on screen, and (ghost layers aside) nothing outside it.
            const double box = static_cast<double>(r.x1 - r.x0) * static_cast<double>(r.y1 - r.y0);
            // A box of 200 by 100 pixels with a minCover of 0.15 needs 3000 changed pixels.
            EXPECT_GE(static_cast<double>(changed), member.minCover * box);
            // Ghosts may have up to 10% outside, because their widened copies reach past the box
            // of the plain size.
            EXPECT_GE(static_cast<double>(inside),
                      (member.ghost ? 0.9 : 0.99) * static_cast<double>(changed));
        }
    }
}

TEST_F(CastRender, CloseUpsOfEveryClip) {
    // For people to look at (<build>/cast/*.png): each clip at three moments from three sides.
    for (const cast_test::CastMember& member : castMembers()) {
        for (const char* clip : member.clips) {
            model::Model m;
            ASSERT_TRUE(frame_.load(member, clip, m)) << clip;
            // The moments below are fractions of this duration, so clips of different lengths are
            // all caught partway through.
            const float d = m.animationDuration();
            int shot = 0;
            for (const auto& [t, yaw] :
                 {std::pair{0.2f, 0.0f}, std::pair{0.45f, 90.0f}, std::pair{0.7f, 35.0f}}) {
                const std::string name = stem(clip) + "_" + std::to_string(shot++);
                const std::vector<std::uint32_t> px = frame_.draw(m, member, t * d, yaw, 1.4f, name);
                std::size_t changed = 0;
                for (std::uint32_t p : px) {
                    changed += cast_test::differs(p, CastFrame::kBackdrop) ? 1 : 0;
                }
                // One percent of the 480 by 360 frame is 1728 pixels, enough to catch a clip that
                // leaves the view empty.
                EXPECT_GE(changed, px.size() / 100) << name;
            }
        }
    }
}

TEST_F(CastRender, ASkullsFireShowsRoundItFromEverySide) {
    // The fire is lit 5 units behind the skull's centre: from the front it must still show as a rim
    // of flame round the cranium, from the sides as a trail, from behind as a blaze.
    const cast_test::CastMember* skull = nullptr;
    for (const cast_test::CastMember& member : castMembers()) {
        skull = std::string(member.mesh) == "Meshes/skull.EMD" ? &member : skull;
    }
    ASSERT_NE(skull, nullptr);
    model::Model m;
    ASSERT_TRUE(frame_.load(*skull, skull->clips[0], m));
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        SCOPED_TRACE(heading);
        const std::vector<std::uint32_t> px =
            frame_.drawInScene(m, *skull, 0, 150, heading, false, "cast",
                               "skull_fire_" + std::to_string(static_cast<int>(heading)));
        std::size_t flame = 0, shown = 0;
        for (std::uint32_t p : px) {
            const int r = static_cast<int>((p >> 16) & 0xFF), b = static_cast<int>(p & 0xFF);
            shown += cast_test::differs(p, CastFrame::kNightSky) ? 1 : 0;
            flame += (r >= 200 && r - b >= 70) ? 1 : 0;
        }
        // Flame-coloured pixels at least a tenth of the rest of what shows (a ball hidden behind
        // the cranium gives a fiftieth from the front).
        EXPECT_GE(static_cast<double>(flame), 0.1 * static_cast<double>(shown - flame));
    }
}

TEST_F(CastRender, TheCrowsShadedFrontReadsBlueBlackNotBlackNorGrey) {
    // It faces south, away from the moonlight: from the front only the grey ambient lights it.
    const cast_test::CastMember* crow = nullptr;
    for (const cast_test::CastMember& member : castMembers()) {
        crow = std::string(member.mesh) == "Meshes/Crow.emd" ? &member : crow;
    }
    ASSERT_NE(crow, nullptr);
    model::Model m;
    ASSERT_TRUE(frame_.load(*crow, crow->clips[0], m));
    const std::vector<std::uint32_t> px =
        frame_.drawInScene(m, *crow, 0, 200, 0, false, "cast", "crow_front_sky");
    double r = 0, g = 0, b = 0;
    std::size_t n = 0;
    for (std::uint32_t p : px) {
        if (cast_test::differs(p, CastFrame::kNightSky)) {
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    }
    ASSERT_GT(n, 500u);
    r /= static_cast<double>(n), g /= static_cast<double>(n), b /= static_cast<double>(n);
    // No darker than the night sky behind it, still dark, and blue rather than grey.
    EXPECT_GE(b, 30.0);
    EXPECT_LE(std::max({r, g, b}), 90.0);
    EXPECT_GE(b - r, 8.0);
}
