/*
 * Runs the renderer on a real GL device and judges it by the pixels that reach the front buffer.
 * Each test draws, then calls read(), which copies the frame back and also leaves it as a PNG
 * under the build folder for a person to look at. The expected values come from the renderer's own
 * inputs: the gamma formula, the overlay cell lists and the decoded background picture. Frames are
 * addressed as y * kWidth + x, so the tests rely on the front buffer having the size passed to
 * openGl.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_host.hpp"
#include "media/resources.hpp"
#include "platform/image/decode.hpp"
#include "platform/image/png_writer.hpp"
#include "render/device_creation.hpp"
#include "render/loading_screen.hpp"
#include "render/overlays.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/scene_device_state.hpp"
#include "support/gl_test.hpp"

namespace {

constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;

class RenderGlTest : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kWidth, kHeight})) {
            return;
        }
    }
    // The frame is returned even when the copy fails, because EXPECT only records the failure. The
    // name becomes the file name, so two reads with the same name overwrite each other's picture.
    gfx::FrontBufferCopy read(const std::string& name) {
        gfx::FrontBufferCopy frame;
        EXPECT_EQ(device_->getFrontBuffer(frame), gfx::kOk);
        const auto dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "render";
        std::filesystem::create_directories(dir);
        image::writePngArgb((dir / (name + ".png")).string(), frame.width, frame.height, frame.pixels, false);
        return frame;
    }
    // Takes the largest of red, green and blue and ignores alpha, so pure blue 0x000000FF counts
    // as 255, the same as white.
    static int brightness(std::uint32_t argb) {
        return std::max({static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                         static_cast<int>(argb & 0xFF)});
    }

    fixtures::FakeHost host_;
};

TEST_F(RenderGlTest, GammaRampBrightensAndDarkensMidGreyAsTheFormulaSays) {
    struct Case {
        int gamma;
        int grey;
    };
    // The display takes the high byte of an entry: 200 gives (65355 - 106 x 127) >> 8.
    for (const Case& c : {Case{200, (65355 - 106 * 127) >> 8}, Case{100, 128}, Case{10, (76 * 128) >> 8}}) {
        // The ramp acts on the displayed image, so the cleared colour stays 0x808080 in all three
        // cases. Entry 128 is the one tested: gamma 200 gives 51893 >> 8 = 202, gamma 10 gives
        // 9728 >> 8 = 38, and 100 leaves 128.
        device_->setGammaRamp(gfx::GammaFlags::Calibrate, render::gammaRampFor(c.gamma));
        device_->clear(gfx::ClearFlags::Target, 0xFF808080, 1.0f, 0);
        device_->present();
        const auto f = read("gamma_" + std::to_string(c.gamma));
        const std::uint32_t p = f.pixels[300 * kWidth + 400];
        EXPECT_EQ(static_cast<int>((p >> 16) & 0xFF), c.grey) << c.gamma;
        EXPECT_EQ(static_cast<int>(p & 0xFF), c.grey) << c.gamma;
    }
}

TEST_F(RenderGlTest, TheClockLightsItsCellsAndNothingElse) {
    render::OverlayState state;
    state.layout = render::kSceneOverlayLayout;
    render::loadDigitTextures(state.digits, textures_, host_);
    std::uint32_t parity = 1;
    // The loading screen makes the shared quad the overlays refill.
    render::showLoadingScreen(*device_, pool_, state.overlayQuad, parity, host_);
    scene::applySceneDeviceState(*device_);

    for (bool clock24h : {true, false}) {
        // Clearing to black removes the loading picture drawn earlier; otherwise its pixels would
        // count as strays below.
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device_->beginScene();
        render::drawOverlays(*device_, pool_, textures_, state, {true, true, clock24h, 1000, "12:34:56"});
        device_->endScene();
        device_->present();
        const auto f = read(clock24h ? "clock_24h" : "clock_12h");

        // The same cell lists the overlays are expected to draw, clock first and then frame rate,
        // give the areas to inspect. The 1000 and the time text must match those passed to
        // drawOverlays.
        std::vector<render::OverlayCell> cells = render::clockCells("12:34:56", clock24h, state.layout);
        const auto fps = render::frameRateCells(1000, state.layout);
        cells.insert(cells.end(), fps.begin(), fps.end());
        std::vector<bool> covered(kWidth * kHeight, false);
        const render::OverlayLayout& l = state.layout;
        for (const auto& cell : cells) {
            // Cell positions are fractions of the screen: an x of 0.5 becomes column 400 and a y
            // of 0.5 becomes row 300.
            const int x0 = static_cast<int>(cell.x * kWidth);
            const int y0 = static_cast<int>(cell.y * kHeight);
            const int x1 = static_cast<int>((cell.x + l.digitWidth) * kWidth);
            const int y1 = static_cast<int>((cell.y + l.digitHeight) * kHeight);
            int bright = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // A cell may reach past the screen edge; without this check it would index
                    // outside the frame and the covered mask.
                    if (x >= 0 && y >= 0 && x < static_cast<int>(kWidth) && y < static_cast<int>(kHeight)) {
                        bright += brightness(f.pixels[static_cast<std::size_t>(y) * kWidth + x]) > 200;
                        covered[static_cast<std::size_t>(y) * kWidth + x] = true;
                    }
                }
            }
            EXPECT_GT(bright, 4) << "cell of digit " << cell.digit << " at " << cell.x;
        }
        int strays = 0;
        for (std::size_t i = 0; i < covered.size(); ++i) {
            // The limit here is 40, far below the 200 asked inside a cell, so even a dim pixel
            // outside every cell counts.
            strays += !covered[i] && brightness(f.pixels[i]) > 40;
        }
        EXPECT_EQ(strays, 0) << (clock24h ? "24-hour" : "12-hour");
    }
}

TEST_F(RenderGlTest, TheLoadingScreenShowsThePicture) {
    render::VertexBufferHandle quad = render::kNoBuffer;
    std::uint32_t parity = 1;
    render::showLoadingScreen(*device_, pool_, quad, parity, host_);
    const auto f = read("loading_screen");

    media::ResourceView view;
    ASSERT_TRUE(media::findResource("CustomData", 483, view));
    image::Image background;
    ASSERT_TRUE(image::decode(view.data, view.size, background));
    // Where no corner picture lies, the screen is the background stretched over it.
    int compared = 0;
    for (const auto& [sx, sy] : {std::pair{400, 300}, std::pair{300, 200}, std::pair{520, 420},
                                 std::pair{100, 300}, std::pair{128, 64}}) {
        // Maps a screen point back to the picture by proportion: with a picture 1600 wide, column
        // 400 reads picture column 800. The tolerance of 24 per channel leaves room for the
        // stretching and filtering.
        const std::uint8_t* b =
            background.pixel(sx * background.width / kWidth, sy * background.height / kHeight);
        const std::uint32_t s = f.pixels[static_cast<std::size_t>(sy) * kWidth + sx];
        EXPECT_NEAR(static_cast<int>((s >> 16) & 0xFF), b[0], 24) << sx << "," << sy;
        EXPECT_NEAR(static_cast<int>((s >> 8) & 0xFF), b[1], 24) << sx << "," << sy;
        EXPECT_NEAR(static_cast<int>(s & 0xFF), b[2], 24) << sx << "," << sy;
        ++compared;
    }
    EXPECT_EQ(compared, 5);
    // The "Loading" plate sits in the bottom right 256 x 128 cell: it differs from the bare picture there.
    int changed = 0;
    // Every fourth pixel both ways gives 32 x 64 = 2048 samples, of which more than 100 must
    // differ clearly in red from the stretched background.
    for (std::uint32_t y = kHeight - 128; y < kHeight; y += 4) {
        for (std::uint32_t x = kWidth - 256; x < kWidth; x += 4) {
            const std::uint8_t* b =
                background.pixel(x * background.width / kWidth, y * background.height / kHeight);
            const std::uint32_t s = f.pixels[static_cast<std::size_t>(y) * kWidth + x];
            changed += std::abs(static_cast<int>((s >> 16) & 0xFF) - b[0]) > 40;
        }
    }
    EXPECT_GT(changed, 100);
}

}  // namespace
