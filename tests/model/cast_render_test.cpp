#include <gtest/gtest.h>

#include <string>

#include "cast_fixture.hpp"
#include "support/gl_test.hpp"

using cast_test::CastFrame;
using cast_test::castMembers;

namespace {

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
                    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                    inside += (fx >= r.x0 - 2 && fx <= r.x1 + 2 && fy >= r.y0 - 2 && fy <= r.y1 + 2) ? 1 : 0;
                }
            }
            // A sensible share of its own box on screen, and (ghost layers aside) nothing outside it.
            const double box = static_cast<double>(r.x1 - r.x0) * static_cast<double>(r.y1 - r.y0);
            EXPECT_GE(static_cast<double>(changed), member.minCover * box);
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
                EXPECT_GE(changed, px.size() / 100) << name;
            }
        }
    }
}
