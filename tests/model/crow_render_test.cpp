/*
 * Packs the crow's files into an in-memory archive, loads the model from it through the viewer,
 * renders it on a headless GL device and judges the pixels read back. The fixture builds the
 * archive once per test, and each test then loads a clip, draws frames at chosen times and yaws,
 * and counts the pixels that differ from the requested backdrop. One test also projects the
 * model's bounds with the matrices of the frame just drawn, so the bounds are asked for after
 * drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/model_view.hpp"
#include "assets/models/crow/crow.hpp"
#include "math/matrix.hpp"
#include "platform/image/png_writer.hpp"
#include "render/device_state.hpp"
#include "support/gl_test.hpp"
#include "tools/archive/rar_packer.hpp"

namespace {

constexpr std::uint32_t kWidth = 480;
constexpr std::uint32_t kHeight = 360;

// The crow's files packed as the scene archive packs them.
std::vector<std::uint8_t> crowArchive() {
    // The two folder entries come first and carry no bytes; the files follow.
    std::vector<packer::PackEntry> entries = {{"Meshes", true, {}}, {"Texture", true, {}}};
    for (const assets::models::ModelFile& f : assets::models::crowFiles()) {
        std::string name = f.path;
        // Entries are stored with backslashes, although the tests below ask for their clips with
        // forward slashes.
        std::replace(name.begin(), name.end(), '/', '\\');
        entries.push_back({name, false, f.bytes});
    }
    return packer::packArchive(entries, packer::PackOptions{});
}

struct Rect {
    float x0, y0, x1, y1;
};

class CrowRender : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kWidth, kHeight})) {
            return;
        }
        // Built only once a device is open; otherwise the archive stays empty.
        archive_ = crowArchive();
    }

    // Draws one frame and returns its pixels; the PNG goes to the build folder for people to see.
    gfx::FrontBufferCopy frame(app::ModelView& viewer, float timeMs, float yaw, const std::string& name) {
        device_->beginScene();
        viewer.drawScene(*device_, timeMs, yaw);
        device_->endScene();
        device_->present();
        gfx::FrontBufferCopy copy;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded and the test runs on to its own pixel checks.
        EXPECT_EQ(device_->getFrontBuffer(copy), gfx::kOk);
        image::writePngArgb(std::string(GRAVEMOOR_BINARY_DIR) + "/" + name + ".png", copy.width, copy.height,
                            copy.pixels, false);
        return copy;
    }

    // The screen rectangle of the model's bounds as the last frame projected them.
    Rect projectedBounds(app::ModelView& viewer) {
        const model::Model& m = viewer.model();
        math::Matrix wv, wvp;
        math::multiply(wv, m.world(), viewer.view());
        math::multiply(wvp, wv, render::sceneProjection());
        // Starts inside out, so the first corner replaces all four edges.
        Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks the low or high end of one axis: i = 5 gives max x, min y, max
            // z.
            const math::Vector3 c{(i & 1) ? m.boundsMax().x : m.boundsMin().x,
                                  (i & 2) ? m.boundsMax().y : m.boundsMin().y,
                                  (i & 4) ? m.boundsMax().z : m.boundsMin().z};
            const math::Vector3 p = math::transformCoord(c, wvp);
            // Maps -1..1 to pixels with y flipped, since rows count down from the top: p.y = 1
            // gives 0, p.y = 0 gives 180.
            const float x = (p.x * 0.5f + 0.5f) * kWidth, y = (0.5f - p.y * 0.5f) * kHeight;
            r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
        }
        return r;
    }

    // The resource views point straight into these bytes, so they must not be resized while a view
    // is in use.
    std::vector<std::uint8_t> archive_;
};

bool differs(std::uint32_t a, std::uint32_t b) {
    // Compares the three low bytes and ignores alpha. A channel may be off by 2: 0x2E against 0x30
    // is the same, against 0x31 it differs.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(CrowRender, TheCrowFillsItsProjectedBoundsAndNothingElse) {
    media::ResourceView view{archive_.data(), static_cast<std::uint32_t>(archive_.size()), 0};
    app::ModelView viewer;
    app::ModelViewRequest request;
    request.motionPath = "Meshes/Crow1.esa";
    ASSERT_TRUE(viewer.load(request, pool_, textures_, view));
    // The pixel counts only compare with the backdrop and would not notice a missing texture.
    ASSERT_GE(viewer.model().materials()[0].texture.index, 0);
    const struct {
        float time, yaw;
        const char* name;
    } shots[] = {
        {0, 0, "crow_front"}, {0, 90, "crow_side"}, {1233.33f, 60, "crow_caw"}, {600, 200, "crow_behind"}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        const gfx::FrontBufferCopy copy = frame(viewer, s.time, s.yaw, s.name);
        ASSERT_EQ(copy.pixels.size(), std::size_t{kWidth} * kHeight);
        const Rect r = projectedBounds(viewer);
        std::size_t changed = 0, inside = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                if (!differs(copy.pixels[std::size_t{y} * kWidth + x], request.backdrop)) {
                    continue;
                }
                ++changed;
                // Tests the pixel's centre, as the rectangle has fractional edges.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                inside += (px >= r.x0 && px <= r.x1 && py >= r.y0 && py <= r.y1) ? 1 : 0;
            }
        }
        // At least 3456 of the 172800 pixels. Without this an empty frame would pass the next
        // check as 0 >= 0.
        EXPECT_GE(static_cast<double>(changed), 0.02 * kWidth * kHeight);
        EXPECT_GE(static_cast<double>(inside), 0.95 * static_cast<double>(changed));
    }
}

TEST_F(CrowRender, CloseUpsOfEveryClip) {
    // For people to look at: each clip at a telling moment, close. The crow must fill the frame.
    const struct {
        const char* clip;
        float time, yaw;
        const char* name;
    } shots[] = {
        {"Meshes/Crow1.esa", 1233.33f, 35, "crow1_caw"},  {"Meshes/Crow2.esa", 1500, -30, "crow2_idle"},
        {"Meshes/Crow3_1.esa", 600, 20, "crow3_1_look"},  {"Meshes/Crow3_2.esa", 450, 70, "crow3_2_step"},
        {"Meshes/Crow4.esa", 1300, 150, "crow4_stretch"}, {"Meshes/Crow5.esa", 1500, 40, "crow5_preen"}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        media::ResourceView view{archive_.data(), static_cast<std::uint32_t>(archive_.size()), 0};
        app::ModelView viewer;
        app::ModelViewRequest request;
        request.motionPath = s.clip;
        request.zoom = 2.0f;
        ASSERT_TRUE(viewer.load(request, pool_, textures_, view));
        const gfx::FrontBufferCopy copy = frame(viewer, s.time, s.yaw, s.name);
        std::size_t changed = 0;
        for (std::uint32_t px : copy.pixels) {
            changed += differs(px, request.backdrop) ? 1 : 0;
        }
        // Four times the share asked of the first test, 13824 pixels; the bounds are not checked
        // here.
        EXPECT_GE(static_cast<double>(changed), 0.08 * kWidth * kHeight);
    }
}
