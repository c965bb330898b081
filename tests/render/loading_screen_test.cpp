/*
 * The loading screen is drawn on a recording device, and the recorded calls, vertices and states
 * are compared with the expected layout. The first test sets unusual render states beforehand,
 * shows the screen once, and then checks the drawing, the restored states and the release of the
 * pictures. The second loads the digit textures into a fresh texture manager and checks that they
 * fill it in order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_host.hpp"
#include "render/loading_screen.hpp"
#include "render/overlays.hpp"
#include "render/vertex_kinds.hpp"
#include "support/recording_device_test.hpp"

namespace {

class LoadingScreenTest : public fixtures::RecordingDeviceTest {
  protected:
    LoadingScreenTest() { params_ = backBuffer(800, 600, true); }

    fixtures::FakeHost host_;
};

TEST_F(LoadingScreenTest, PresentsTwoFramesOfFiveQuadsAndRestoresWhatItChanged) {
    // These values differ from the ones used for drawing the overlays, so a state that is not
    // restored shows up at the end.
    device_->setRenderState(gfx::RenderState::SrcBlend, gfx::Blend::One);
    device_->setRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    device_->setTextureStageState(0, gfx::StageState::AlphaOp, gfx::TextureOp::SelectArg2);
    device_->setRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // The handle starts with a meaningless slot of 5. The pool is still empty, so the quad's
    // buffer must get slot 0 and the old value must be overwritten.
    render::VertexBufferHandle quad{5};
    std::uint32_t parity = 1;
    render::showLoadingScreen(*device_, pool_, quad, parity, host_);

    EXPECT_EQ(quad.slot(), 0);
    EXPECT_EQ(parity, 1u);  // flipped twice
    EXPECT_EQ(record().presentCount, 2u);
    EXPECT_EQ(host_.log, (std::vector<std::string>{
                             "Load Not_table_alpha texture complete", "Load Loading Texture complete.",
                             "Draw Loading Screen complete.", "Unload Loading Data complete."}));
    // The pictures, at their own sizes with full mip chains.
    const auto first = std::find_if(record().calls.begin(), record().calls.end(),
                                    [](const std::string& c) { return c.rfind("CreateTexture", 0) == 0; });
    ASSERT_LE(first + 5, record().calls.end());
    // The five creations must follow each other directly, since five consecutive entries of the
    // call log are taken from the first one found.
    const std::vector<std::string> creates(first, first + 5);
    EXPECT_EQ(creates,
              (std::vector<std::string>{
                  "CreateTexture(512x512, 0, D3DFMT_X8R8G8B8)", "CreateTexture(256x128, 0, D3DFMT_A8R8G8B8)",
                  "CreateTexture(1x1, 0, D3DFMT_A8R8G8B8)", "CreateTexture(1x1, 0, D3DFMT_A8R8G8B8)",
                  "CreateTexture(1x1, 0, D3DFMT_A8R8G8B8)"}));

    const auto& draws = record().draws;
    ASSERT_EQ(draws.size(), 10u);
    // All four corner quads use this size although three of the pictures are 1x1, so the size does
    // not come from each quad's own texture. On an 800x600 screen the right column starts at 544
    // and the bottom row at 472.
    const float fw = 256.0f, fh = 128.0f;
    struct Rect {
        float left, top, right, bottom;
    };
    const Rect rects[5] = {{0, 0, 800, 600},
                           {800 - fw, 600 - fh, 800, 600},  // 478, bottom right
                           {0, 600 - fh, fw, 600},          // 479, bottom left
                           {0, 0, fw, fh},                  // 481, top left
                           {800 - fw, 0, 800, fh}};         // 480, top right
    for (int frame = 0; frame < 2; ++frame) {
        for (int q = 0; q < 5; ++q) {
            // Draws are stored in one flat list, so the last quad of the second frame is 1 x 5 + 4
            // = 9.
            const auto& d = draws[static_cast<std::size_t>(frame * 5 + q)];
            const auto* v = reinterpret_cast<const render::ScreenVertex*>(d.vertices.data());
            // Vertex 0 is the bottom left corner and vertex 3 the top right, so checking these two
            // pins down the whole rectangle.
            EXPECT_FLOAT_EQ(v[0].x, rects[q].left);
            EXPECT_FLOAT_EQ(v[0].y, rects[q].bottom);
            EXPECT_FLOAT_EQ(v[3].x, rects[q].right);
            EXPECT_FLOAT_EQ(v[3].y, rects[q].top);
            EXPECT_EQ(v[0].z, 0.99f);
            EXPECT_EQ(v[0].rhw, 1.0f);
            EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
            EXPECT_NE(d.textureIds[0], -1) << q;
            EXPECT_EQ(d.state.renderState(gfx::RenderState::ZEnable), 0u);
            // The full-screen background is drawn opaque, even though blending was on when the
            // screen was called; just the corner pictures blend over it.
            EXPECT_EQ(d.state.renderState(gfx::RenderState::AlphaBlendEnable), q == 0 ? 0u : 1u);
            if (q > 0) {
                EXPECT_EQ(d.state.renderState(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
                EXPECT_EQ(d.state.renderState(gfx::RenderState::DestBlend), gfx::Blend::InvSrcAlpha);
                EXPECT_EQ(d.state.stageState(0, gfx::StageState::AlphaOp), gfx::TextureOp::Modulate);
            }
        }
    }
    // Each frame: a depth-only clear, then the scene.
    EXPECT_EQ(std::count(record().calls.begin(), record().calls.end(), "Clear(2, 0x0, 1, 0)"), 2);
    // The last four calls put back the values set at the start of the test: 2 is Blend::One and 3
    // is TextureOp::SelectArg2.
    const std::vector<std::string> tail(record().calls.end() - 4, record().calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)", "SetRenderState(D3DRS_SRCBLEND, 2)",
                        "SetRenderState(D3DRS_DESTBLEND, 2)", "SetTextureStageState(0, D3DTSS_ALPHAOP, 3)"}));
    // Depth testing is not among those last four calls, so it has been switched back on before
    // them.
    EXPECT_EQ(record().state.renderState(gfx::RenderState::ZEnable), 1u);
    // The pictures are gone once the screen is shown.
    EXPECT_EQ(record().state.textures[0], nullptr);
    for (const auto& d : draws) {
        const auto holders = std::count_if(draws.begin(), draws.end(), [&](const gfx::RecordedDraw& other) {
            // Both frames draw the same pictures, so several recorded draws can share one texture.
            // If the use count equals the number of draws holding it, no other owner is left and
            // the screen has let go of its pictures.
            return other.state.textures[0] == d.state.textures[0];
        });
        EXPECT_EQ(d.state.textures[0].use_count(), holders) << "only the recorded draws still hold it";
    }
}

TEST_F(LoadingScreenTest, DigitsComeFromTheDigitArchive) {
    render::TextureManager textures;
    // A fresh manager has no textures yet, so the ten or so expected indices can simply count up
    // from 0 in the order of the name table.
    textures.initialise(driver_.get(), device_.get(), gfx::Format::X8R8G8B8, nullptr);
    render::DigitSet digits;
    render::loadDigitTextures(digits, textures, host_);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Load Digit textures complete"}));
    for (std::size_t i = 0; i < render::kDigitCount; ++i) {
        // An assertion rather than an expectation, because the index is used below to look up an
        // entry that is then dereferenced.
        ASSERT_EQ(digits[i].index, static_cast<std::int32_t>(i)) << render::kDigitNames[i];
        EXPECT_EQ(digits[i].nameText(), render::kDigitNames[i]);
        EXPECT_EQ(digits[i].folderText(), "Digits\\");
        EXPECT_TRUE(textures.entry(digits[i].index)->loaded);
    }
}

}  // namespace
