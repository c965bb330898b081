// Real frames of the scene's own pieces on the OpenGL device, headless: the sky, the cross-fade and
// the ghost layers. The pictures are left under test-output/scene in the build folder.
#include <cmath>
#include <filesystem>

#include "../gfx/gl_test_support.hpp"
#include "../render/image_fixtures.hpp"
#include "math/scalar.hpp"
#include "math/view_matrices.hpp"
#include "scene/scene_device_state.hpp"
#include "scene_fixture.hpp"
#include "support/gl_test.hpp"

namespace {

using gfxtest::at;
using gfxtest::channel;

constexpr std::uint32_t kW = 320;
constexpr std::uint32_t kH = 240;

class SceneGl : public fixtures::GlTest {
  protected:
    void SetUp() override {
        if (!openGl({kW, kH})) {
            return;
        }
        scene::applySceneDeviceState(*device_);
    }

    scene::SceneContext context() { return scenefix::sceneContext(pool_, textures_, archive_); }

    void look(math::Vector3 eye, float yawDegrees) {
        const float y = math::toRadians(yawDegrees);
        math::Matrix v;
        math::lookAtMatrix(v, eye, math::add(eye, {std::cos(y), 0, std::sin(y)}), {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, v);
        math::buildFrustum(*device_, frustum_);
    }

    gfx::FrontBufferCopy show(const std::string& name) {
        EXPECT_EQ(device_->present(), gfx::kOk);
        gfx::FrontBufferCopy frame;
        EXPECT_EQ(device_->getFrontBuffer(frame), gfx::kOk);
        const auto dir = std::filesystem::path(GRAVEMOOR_BINARY_DIR) / "test-output" / "scene";
        std::filesystem::create_directories(dir);
        image::writePngArgb((dir / (name + ".png")).string(), frame.width, frame.height, frame.pixels, false);
        return frame;
    }

    math::Frustum frustum_;
    scenefix::Archive archive_;
};

// A horizon picture that runs from red on its left to blue on its right; a green sky.
std::vector<std::uint8_t> horizon() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(255 - x * 4), 0, static_cast<std::uint8_t>(x * 4), 255});
        }
    }
    return fixtures::tga32(64, 16, rgba);
}

TEST_F(SceneGl, TheSkyTurnsWithTheCameraButNeverComesCloser) {
    archive_.add("Texture\\SkyBox\\Background03.jpg", horizon());
    archive_.add("Texture\\SkyBox\\Sky.jpg", fixtures::tga32(1, 1, {0, 255, 0, 255}));
    scene::SceneContext c = context();
    scene::SkyBox sky;
    sky.load(c);
    ASSERT_NE(sky.buffer(), render::kNoBuffer);
    auto frameFrom = [&](math::Vector3 eye, float yaw, const std::string& name) {
        device_->beginScene();
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        look(eye, yaw);
        device_->setRenderState(gfx::RenderState::Lighting, 0);
        device_->setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::False);
        sky.draw(*device_, pool_, textures_, 0);
        device_->endScene();
        return show(name);
    };
    const auto home = frameFrom({0, 0, 0}, 90.0f, "sky_home");
    const auto moved = frameFrom({5000, -700, -3000}, 90.0f, "sky_moved");
    const auto turned = frameFrom({0, 0, 0}, 60.0f, "sky_turned");
    // The middle of a side seen head-on lies 1000 away, past the far plane: it is there all the same.
    const std::uint32_t middle = at(home, kW / 2, kH / 2);
    EXPECT_GT(channel(middle, 16) + channel(middle, 0), 200) << std::hex << middle;
    EXPECT_EQ(moved.pixels, home.pixels);
    // Turned by 30 degrees, another part of the horizon picture (and the corner) is in the middle.
    EXPECT_GT(std::abs(channel(at(turned, kW / 2, kH / 2), 0) - channel(middle, 0)), 20);
    // The top face shows the sky picture.
    device_->beginScene();
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    math::Matrix up;
    math::lookAtMatrix(up, {0, 0, 0}, {0.01f, 1, 0}, {0, 0, 1});
    device_->setTransform(gfx::TransformType::View, up);
    sky.draw(*device_, pool_, textures_, 0);
    device_->endScene();
    EXPECT_EQ(at(show("sky_up"), kW / 2, kH / 2), 0x00FF00u);
}

TEST_F(SceneGl, HalfWayThroughTheCrossFadeTheFramesMixEvenly) {
    scene::ShotTransition t;
    ASSERT_EQ(t.create(*device_, pool_, gfx::Format::X8R8G8B8), gfx::kOk);
    ASSERT_TRUE(t.available());
    device_->beginScene();
    ASSERT_TRUE(t.beginCapture(*device_));
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFFFF0000, 1.0f, 0);
    t.endCapture(*device_);
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF0000FF, 1.0f, 0);
    t.direction = scene::ShotTransition::kFadingOut;
    t.fadeRate = 30.0f;
    t.start();
    EXPECT_EQ(t.alpha, 255.0f);
    t.fade(4.25f);  // half of the 8.5 units the fade lasts
    t.draw(*device_, pool_);
    device_->endScene();
    const auto frame = show("cross_fade_half");
    for (const auto& [x, y] : {std::pair{5u, 5u}, std::pair{kW / 2, kH / 2}, std::pair{kW - 5, kH - 5}}) {
        const std::uint32_t c = at(frame, x, y);
        EXPECT_NEAR(channel(c, 16), 127, 3) << std::hex << c;
        EXPECT_NEAR(channel(c, 0), 128, 3) << std::hex << c;
        EXPECT_EQ(channel(c, 8), 0);
    }
}

TEST_F(SceneGl, AGhostIsSixWideningLayersThatFadeOutward) {
    archive_.add("Meshes\\sheet.emd", scenefix::quadMesh("none.tga"));
    scene::emp::Map m;
    m.slots = {{"sheet.emd", "none", 0}};
    scene::emp::Object ghost = scenefix::standing(0, {0, 0, 0}, scene::emp::kKindGhost);
    ghost.size = 10.0f;
    m.objects = {ghost};
    scene::SceneContext c = context();
    scene::SceneMap map;
    map.initialise(c);
    ASSERT_TRUE(map.load(scene::emp::writeEmp(m), c));
    device_->beginScene();
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    math::Matrix v;
    math::lookAtMatrix(v, {0, 0, -40}, {0, 0, 0}, {0, 1, 0});
    device_->setTransform(gfx::TransformType::View, v);
    math::buildFrustum(*device_, frustum_);
    device_->setRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    device_->setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
    map.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kOpaquePass);
    map.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kTransparentPass);
    device_->endScene();
    const auto frame = show("ghost_layers");
    // Where all six overlap: 1 - (1 - 120/255)(1 - 100/255)...(1 - 20/255) of white.
    double through = 1.0;
    for (int a : {120, 100, 80, 60, 40, 20}) {
        through *= 1.0 - a / 255.0;
    }
    EXPECT_NEAR(channel(at(frame, kW / 2, kH / 2), 8), 255.0 * (1.0 - through), 4.0);
    // Walking out from the middle the grey steps down, layer by layer, to the faintest ring.
    std::vector<int> levels;
    for (std::uint32_t y = kH / 2; y > 0; --y) {
        const int g = channel(at(frame, kW / 2, y), 8);
        if (levels.empty() || std::abs(g - levels.back()) > 2) {
            levels.push_back(g);
        }
    }
    ASSERT_GE(levels.size(), 7u);  // six layers and the black around them
    EXPECT_NEAR(levels[5], 20, 3);
    EXPECT_EQ(levels.back(), 0);
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
}

}  // namespace
