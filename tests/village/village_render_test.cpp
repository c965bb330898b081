/*
 * Renders the village mesh from a standing eye on the lane and reads the frame back to look for
 * holes and missing textures. The fixture opens the GL device and loads the media archive; the
 * test places the camera, draws one frame, saves it as a PNG and then scans its pixels. A hole
 * shows as the magenta backdrop, which works only because the sky is switched off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/model_view.hpp"
#include "assets/village/terrain.hpp"
#include "platform/image/png_writer.hpp"
#include "support/gl_test.hpp"
#include "world/world_layout.hpp"

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VillageRender : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kWidth, kHeight})) {
            return;
        }
        archive_ = readFile(std::filesystem::path(GRAVEMOOR_MEDIA_DIR) / "MediaData_453.rar");
        ASSERT_FALSE(archive_.empty());
    }

    std::vector<std::uint8_t> archive_;
};

TEST_F(VillageRender, FromTheLaneAtEyeHeightLookingDownTheGroundIsWholeAndTextured) {
    media::ResourceView view{archive_.data(), static_cast<std::uint32_t>(archive_.size()), 0};
    app::ModelView viewer;
    app::ModelViewRequest request;
    request.meshPath = "Meshes/env.EMD";
    request.worldView = true;
    request.backdrop = 0xFFFF00FF;  // a colour nothing in the village has
    request.sky = false;            // so a hole through the ground shows it
    ASSERT_TRUE(app::mapPlacement(request.meshPath, request));
    const float z = -500.0f, eyeHeight = 165.0f, pitch = 25.0f * 0.017453292f;
    const float x = assets::village::roadCentreX(z);
    const float ground = assets::village::roadSurface(x, z);
    request.eye = {x, ground + eyeHeight, z};
    // The target lies 100 units along a line tilted 25 degrees down: about 42 lower than the eye
    // and 91 further along z.
    request.lookAt = {x, ground + eyeHeight - std::sin(pitch) * 100.0f, z + std::cos(pitch) * 100.0f};
    ASSERT_TRUE(viewer.load(request, pool_, textures_, view));

    device_->beginScene();
    viewer.drawScene(*device_, 0.0f, 0.0f);
    device_->endScene();
    device_->present();
    gfx::FrontBufferCopy frame;
    ASSERT_EQ(device_->getFrontBuffer(frame), gfx::kOk);
    image::writePngArgb(std::string(GRAVEMOOR_BINARY_DIR) + "/village_lane_down.png", frame.width,
                        frame.height, frame.pixels, false);
    ASSERT_EQ(frame.pixels.size(), std::size_t{kWidth} * kHeight);

    // The top rows look past the far plane (the view reaches 22 degrees up); every row whose
    // line of sight meets level ground within 760 units (the land dips) must show the village, untextured
    // white nowhere.
    const float tanHalf = std::tan(world::kFieldOfViewUpDegrees * 0.5f * 0.017453292f);
    std::size_t checked = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        // Gives the angle below the horizontal at the row's centre: the row's offset from the
        // middle, scaled to -1..1, becomes an angle through the half field of view and is added to
        // the pitch.
        const float below =
            pitch + std::atan((static_cast<float>(y) + 0.5f - kHeight * 0.5f) / (kHeight * 0.5f) * tanHalf);
        // Height over sine is the distance along the sight line to level ground. At 165 units up,
        // 760 is reached near 12.5 degrees, so flatter rows are not tested for holes. Testing the
        // sign first avoids dividing by zero.
        const bool groundInReach = below > 0.0f && eyeHeight / std::sin(below) < 760.0f;
        for (std::uint32_t px = 0; px < kWidth; ++px) {
            const std::uint32_t c = frame.pixels[std::size_t{y} * kWidth + px];
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            ASSERT_FALSE(r > 235 && g > 235 && b > 235) << "white at " << px << ", " << y;
            if (groundInReach) {
                // Alpha is forced to full because the backdrop is compared as an opaque colour.
                ASSERT_NE(c | 0xFF000000u, request.backdrop) << "a hole at " << px << ", " << y;
                ++checked;
            }
        }
    }
    // Guards against a pass by default: over 153600 of the 307200 pixels must have been tested for
    // holes.
    EXPECT_GT(checked, std::size_t{kWidth} * kHeight / 2);
}

}  // namespace
