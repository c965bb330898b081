/*
 * Checks how a clock text and a frame rate become positioned digit cells, and how those cells
 * become draw calls. The cell tests compare plain function results with the layout. The drawing
 * tests run drawOverlays against a recording device and then look at the draws, render states and
 * vertices it kept. Before that, the fixture has to put a four-vertex quad, the digit textures, a
 * layout and a colour into the overlay state. The drawing test takes its expected clock positions
 * from clockCells, so the cell test is what ties them to the layout.
 */
#include <gtest/gtest.h>

#include "fake_host.hpp"
#include "render/overlays.hpp"
#include "render/vertex_kinds.hpp"
#include "support/recording_device_test.hpp"

namespace {

using render::OverlayCell;

// Drops the positions, so a whole row of pictures can be compared with one literal list.
std::vector<int> digits(const std::vector<OverlayCell>& cells) {
    std::vector<int> out;
    for (const auto& c : cells) {
        out.push_back(c.digit);
    }
    return out;
}

// A colon is digit 10. In the 12-hour form 00 reads 12 AM, 12 reads 12 PM and 23 reads 11 PM, with
// the two letters in the last cells.
TEST(ClockCells, TwentyFourAndTwelveHourForms) {
    const render::OverlayLayout& l = render::kSceneOverlayLayout;
    const float step = l.digitWidth * l.advance;
    struct Case {
        const char* time;
        std::vector<int> hours12;  // digits of the 12-hour form, first cell included when shown
        bool leadingCell;
    };
    const Case cases[] = {
        {"00:05:09", {1, 2, 10, 0, 5, 10, 0, 9, render::kLetterA, render::kLetterM}, true},
        {"09:30:00", {9, 10, 3, 0, 10, 0, 0, render::kLetterA, render::kLetterM}, false},
        {"12:00:00", {1, 2, 10, 0, 0, 10, 0, 0, render::kLetterP, render::kLetterM}, true},
        {"23:59:59", {1, 1, 10, 5, 9, 10, 5, 9, render::kLetterP, render::kLetterM}, true},
    };
    for (const Case& c : cases) {
        const auto cells24 = render::clockCells(c.time, true, l);
        ASSERT_EQ(cells24.size(), 8u) << c.time;
        for (int i = 0; i < 8; ++i) {
            const char ch = c.time[i];
            EXPECT_EQ(cells24[static_cast<std::size_t>(i)].digit, ch == ':' ? 10 : ch - '0');
            EXPECT_FLOAT_EQ(cells24[static_cast<std::size_t>(i)].x, l.clockX + i * step);
            EXPECT_FLOAT_EQ(cells24[static_cast<std::size_t>(i)].y, l.clockY);
        }
        // The 12-hour row has ten places, eight characters plus two letters, and starts two steps
        // left of the 24-hour row. For 09:30:00 place 0 is left out, so the nine cells fill places
        // 1 to 9.
        const auto cells12 = render::clockCells(c.time, false, l);
        EXPECT_EQ(digits(cells12), c.hours12) << c.time;
        // Positions keep their places even when the first cell is empty: the last cell sits at 9.
        const float x0 = l.clockX - 2 * step;
        EXPECT_FLOAT_EQ(cells12.back().x, x0 + 9 * step);
        EXPECT_FLOAT_EQ(cells12.front().x, c.leadingCell ? x0 : x0 + step);
    }
}

// The number is written without padding, so 0 still gives one cell and 1000 gives four. The minus
// sign of -7 takes a cell too and shows as kDotDigit.
TEST(FrameRateCells, OneCellPerCharacter) {
    const render::OverlayLayout& l = render::kSceneOverlayLayout;
    EXPECT_EQ(digits(render::frameRateCells(0, l)), (std::vector<int>{0}));
    const auto thousand = render::frameRateCells(1000, l);
    EXPECT_EQ(digits(thousand), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(thousand[3].x, l.fpsX + 3 * l.digitWidth * l.advance);
    EXPECT_FLOAT_EQ(thousand[3].y, l.fpsY);
    EXPECT_EQ(digits(render::frameRateCells(-7, l)), (std::vector<int>{render::kDotDigit, 7}));
}

class OverlayDrawTest : public fixtures::RecordingDeviceTest {
  protected:
    // Google Test constructs the fixture before it calls SetUp, so the back buffer size is already
    // set when the base SetUp runs. The vertex checks scale cell fractions by the same 800 and
    // 600.
    OverlayDrawTest() { params_ = backBuffer(800, 600, false); }
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        // Four vertices are enough for one cell as a strip of two triangles. The same quad serves
        // all cells, so its contents have to be captured at each draw.
        ASSERT_EQ(pool_.createVertexBuffer(state_.overlayQuad, render::kScreenVertexFormat, 4), gfx::kOk);
        // Each digit a texture of its own, so draws show which picture they used.
        const std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0,  0,    0, 0, 0, 0,
                                               0, 1, 0, 1, 0, 32, 0x28, 9, 9, 9, 9};
        // Sharing is asked for here, so the digits get separate textures only as long as their
        // names differ.
        for (std::size_t i = 0; i < render::kDigitCount; ++i) {
            state_.digits[i] =
                textures_.createFromMemory(tga.data(), tga.size(), render::kDigitNames[i], "Digits\\", true);
        }
        state_.layout = render::kSceneOverlayLayout;
        state_.colour = {10, 20, 30};
    }
    // Goes from a digit through its texture slot to the id the recorder gave the texture, which is
    // the form in which draws list their textures.
    int textureOfDigit(int digit) {
        return gfx::recordedId(
            textures_.entry(state_.digits[static_cast<std::size_t>(digit)].index)->texture.get());
    }
    void draw(const render::OverlayOptions& options) {
        device_->beginScene();
        render::drawOverlays(*device_, pool_, textures_, state_, options);
        device_->endScene();
    }

    render::OverlayState state_;
};

// Eight clock cells and the four of 1000 give 12 cells, each drawn twice, so 24 draws. Draw 2c is
// the dark pass of cell c and draw 2c + 1 its light pass.
TEST_F(OverlayDrawTest, EveryCellHasADarkPassThenALightPass) {
    draw({true, true, true, 1000, "23:59:59"});
    const auto& draws = record().draws;
    ASSERT_EQ(draws.size(), 2u * (8 + 4));
    const auto clock = render::clockCells("23:59:59", true, state_.layout);
    const render::OverlayLayout& l = state_.layout;
    for (std::size_t c = 0; c < clock.size(); ++c) {
        const auto& dark = draws[2 * c];
        const auto& light = draws[2 * c + 1];
        for (const auto* d : {&dark, &light}) {
            EXPECT_EQ(d->type, gfx::PrimitiveType::TriangleStrip);
            EXPECT_EQ(d->primitiveCount, 2u);
            EXPECT_EQ(d->fvf, render::kScreenVertexFormat);
            EXPECT_EQ(d->textureIds[0], textureOfDigit(clock[c].digit));
            EXPECT_EQ(d->state.renderState(gfx::RenderState::ZEnable), 0u);
            EXPECT_EQ(d->state.renderState(gfx::RenderState::AlphaBlendEnable), 1u);
            EXPECT_EQ(d->state.renderState(gfx::RenderState::AlphaRef), 0u);
        }
        // Zero with InvSrcColor leaves frame x (1 - picture), so bright texels darken what lies
        // behind and black ones leave it alone.
        EXPECT_EQ(dark.state.renderState(gfx::RenderState::SrcBlend), gfx::Blend::Zero);
        EXPECT_EQ(dark.state.renderState(gfx::RenderState::DestBlend), gfx::Blend::InvSrcColor);
        // The light pass adds picture x alpha to the frame. It has to come second, or the dark
        // pass would dim the digit just drawn.
        EXPECT_EQ(light.state.renderState(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
        EXPECT_EQ(light.state.renderState(gfx::RenderState::DestBlend), gfx::Blend::One);

        const auto* dv = reinterpret_cast<const render::ScreenVertex*>(dark.vertices.data());
        const auto* lv = reinterpret_cast<const render::ScreenVertex*>(light.vertices.data());
        // Vertex 1 is the top-left corner, vertex 2 the bottom-right one.
        EXPECT_FLOAT_EQ(dv[1].x, clock[c].x * 800);
        EXPECT_FLOAT_EQ(dv[1].y, clock[c].y * 600);
        // Both quads share the top-left corner, but the dark one is 7% larger, so it shows as a
        // shadow past the right and bottom edges.
        EXPECT_FLOAT_EQ(dv[2].x, (clock[c].x + 1.07f * l.digitWidth) * 800);
        EXPECT_FLOAT_EQ(dv[2].y, (clock[c].y + 1.07f * l.digitHeight) * 600);
        EXPECT_FLOAT_EQ(lv[2].x, (clock[c].x + l.digitWidth) * 800);
        EXPECT_FLOAT_EQ(lv[2].y, (clock[c].y + l.digitHeight) * 600);
        EXPECT_EQ(dv[0].colour, 0xFFFFFFFFu);
        // The light pass carries the overlay colour with full alpha: 10, 20, 30 is 0A, 14, 1E in
        // hex. The dark pass stays white whatever the colour is.
        EXPECT_EQ(lv[0].colour, 0xFF0A141Eu);
        EXPECT_EQ(lv[1].u, 0.0f);
        EXPECT_EQ(lv[2].u, 1.0f);
        EXPECT_EQ(lv[2].v, 1.0f);
    }
    // The figure's cells follow the clock's.
    EXPECT_EQ(draws[16].textureIds[0], textureOfDigit(1));
    // The figure starts at draw 16, after 2 x 8 clock draws. Draw 18 is the dark pass of its
    // second cell, the first 0 of 1000.
    EXPECT_EQ(draws[18].textureIds[0], textureOfDigit(0));
    // Depth testing is back on and blending off afterwards, so later drawing does not inherit the
    // overlay states.
    EXPECT_EQ(record().state.renderState(gfx::RenderState::ZEnable), 1u);
    EXPECT_EQ(record().state.renderState(gfx::RenderState::AlphaBlendEnable), 0u);
}

// The list is exact and ordered: an added, dropped or moved state call fails the test even though
// nothing is drawn. The mark is taken before the scene begins, which keeps the calls made in SetUp
// out of it.
TEST_F(OverlayDrawTest, WithBothOffOnlyTheStatesChange) {
    const std::size_t mark = record().calls.size();
    draw({false, false, true, 0, "12:00:00"});
    EXPECT_TRUE(record().draws.empty());
    EXPECT_EQ(record().callsSince(mark), (std::vector<std::string>{
                                             "BeginScene",
                                             "SetRenderState(D3DRS_ZENABLE, 0)",
                                             "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)",
                                             "SetTexture(0, null)",
                                             "SetRenderState(D3DRS_ALPHAREF, 0)",
                                             "SetVertexShader(0x144)",
                                             "SetStreamSource(0, vb#1, 28)",
                                             "SetRenderState(D3DRS_ZENABLE, 1)",
                                             "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)",
                                             "EndScene",
                                         }));
}

TEST_F(OverlayDrawTest, TwelveHourClockAndTheFigureDrawTheirCells) {
    struct Case {
        bool clock24h;
        const char* time;
        std::int32_t fps;
        std::size_t cells;
    };
    // Each count is clock cells plus figure cells. 09:30:00 has 9 in the 12-hour form and the
    // figure 0 adds 1, so 10 cells make 20 draws; in the 24-hour form with 1000 it is 8 + 4, so 24
    // draws.
    for (const Case& c : {Case{false, "00:05:09", 0, 10 + 1}, Case{false, "09:30:00", 0, 9 + 1},
                          Case{false, "12:00:00", 1000, 10 + 4}, Case{true, "09:30:00", 1000, 8 + 4}}) {
        // The recorder keeps adding to its list, so without this the second case would also count
        // the draws of the first.
        record().draws.clear();
        draw({true, true, c.clock24h, c.fps, c.time});
        EXPECT_EQ(record().draws.size(), 2 * c.cells) << c.time;
    }
}

}  // namespace
