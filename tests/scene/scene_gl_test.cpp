// Real frames of the scene's own pieces on the OpenGL device, headless: the sky, the cross-fade,
// the ghost layers and the far pass for flyers beyond the far plane. The pictures are left under
// test-output/scene in the build folder.
#include <cmath>
#include <filesystem>

#include "../gfx/gl_test_support.hpp"
#include "../render/image_fixtures.hpp"
#include "math/scalar.hpp"
#include "math/view_matrices.hpp"
#include "scene/scene_device_state.hpp"
#include "scene_fixture.hpp"
#include "support/gl_test.hpp"
#include "world/world_layout.hpp"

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

    // Yaw turns from +x towards +z, so 0 degrees looks along +x and 90 along +z.
    void look(math::Vector3 eye, float yawDegrees) {
        const float y = math::toRadians(yawDegrees);
        math::Matrix v;
        math::lookAtMatrix(v, eye, math::add(eye, {std::cos(y), 0, std::sin(y)}), {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, v);
        // buildFrustum is given the device and no matrix, so the view has to be set before it.
        math::buildFrustum(*device_, frustum_);
    }

    // Belongs after endScene(): it presents the frame and then reads it back from the front
    // buffer. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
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
    // Over the 64 columns red falls from 255 to 3 while blue rises from 0 to 252, so the two add
    // up to 255 in any column. The rows are all alike.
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
    // From here to endCapture() drawing goes into the snapshot, which the first clear turns red.
    // The second clear comes after the switch back and turns the frame itself blue.
    ASSERT_TRUE(t.beginCapture(*device_));
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFFFF0000, 1.0f, 0);
    t.endCapture(*device_);
    device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF0000FF, 1.0f, 0);
    t.direction = scene::ShotTransition::kFadingOut;
    // At 30 per unit, the full 255 takes 8.5 units to fade.
    t.fadeRate = 30.0f;
    t.start();
    EXPECT_EQ(t.alpha, 255.0f);
    // Leaves 255 - 4.25 * 30 = 127.5, which is an opacity of one half: half the red of the
    // snapshot over half the blue of the frame.
    t.fade(4.25f);  // half of the 8.5 units the fade lasts
    t.draw(*device_, pool_);
    device_->endScene();
    const auto frame = show("cross_fade_half");
    // Two opposite corners are sampled besides the middle, to show that the snapshot covers the
    // whole frame.
    for (const auto& [x, y] : {std::pair{5u, 5u}, std::pair{kW / 2, kH / 2}, std::pair{kW - 5, kH - 5}}) {
        const std::uint32_t c = at(frame, x, y);
        EXPECT_NEAR(channel(c, 16), 127, 3) << std::hex << c;
        EXPECT_NEAR(channel(c, 0), 128, 3) << std::hex << c;
        EXPECT_EQ(channel(c, 8), 0);
    }
}

TEST_F(SceneGl, AGhostIsSixWideningLayersThatFadeOutward) {
    // The texture it names is not in the archive, and the values expected below are those of plain
    // white layers.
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
    // Without culling, the flat sheet shows whichever way it faces the camera.
    device_->setRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    device_->setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
    // The opaque pass runs first, since blended layers have to go over what is already in the
    // frame.
    map.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kOpaquePass);
    map.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kTransparentPass);
    device_->endScene();
    const auto frame = show("ghost_layers");
    // Where all six overlap: 1 - (1 - 120/255)(1 - 100/255)...(1 - 20/255) of white.
    double through = 1.0;
    // A layer lets 1 - a / 255 of what lies behind it through. Multiplied over all six, about
    // 0.131 is left, so the middle should be near 221.5.
    for (int a : {120, 100, 80, 60, 40, 20}) {
        through *= 1.0 - a / 255.0;
    }
    EXPECT_NEAR(channel(at(frame, kW / 2, kH / 2), 8), 255.0 * (1.0 - through), 4.0);
    // Walking out from the middle the grey steps down, layer by layer, to the faintest ring.
    std::vector<int> levels;
    for (std::uint32_t y = kH / 2; y > 0; --y) {
        const int g = channel(at(frame, kW / 2, y), 8);
        // A level is noted only if it differs by more than 2 from the last one noted, which passes
        // over small rounding differences within a layer.
        if (levels.empty() || std::abs(g - levels.back()) > 2) {
            levels.push_back(g);
        }
    }
    ASSERT_GE(levels.size(), 7u);  // six layers and the black around them
    // levels[0] is where all six layers overlap and levels[5] where only the widest is left. Its
    // alpha of 20, white over black, gives a grey of 20.
    EXPECT_NEAR(levels[5], 20, 3);
    EXPECT_EQ(levels.back(), 0);
    // Read from its end the list must rise, so the grey never gets brighter on the way out.
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
}

// A box of the given half sizes in one material, its faces wound alike.
std::vector<std::uint8_t> boxMesh(const char* texture, math::Vector3 half) {
    using fixtures::vertex;
    assets::models::EmdDocument d;
    d.materials.push_back(fixtures::material(texture));
    assets::models::EmdObject o;
    o.name = "Box";
    for (int i = 0; i < 8; ++i) {
        o.vertices.push_back(
            vertex({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z}));
    }
    o.groups.push_back(fixtures::group(0, {{0, 2, 3},
                                           {0, 3, 1},
                                           {4, 5, 7},
                                           {4, 7, 6},
                                           {0, 1, 5},
                                           {0, 5, 4},
                                           {2, 6, 7},
                                           {2, 7, 3},
                                           {0, 4, 6},
                                           {0, 6, 2},
                                           {1, 3, 7},
                                           {1, 7, 5}}));
    d.objects.push_back(o);
    return assets::models::writeEmd(d);
}

// The map's far pass on real frames: flyers beyond the far plane drawn after the sky, brought
// in along their lines of sight, then the depth cleared and the village drawn over them.
class FarPass : public SceneGl {
  protected:
    // The map's objects; followers stand on a track far off and are put where the test says.
    void load(const std::vector<scene::emp::Object>& objects) {
        archive_.add("Meshes\\flat.emd", scenefix::quadMesh("none.tga"));
        archive_.add("Meshes\\wall.emd", scenefix::quadMesh("Red.tga"));
        archive_.add("Meshes\\head.emd", boxMesh("Dark.tga", {10.0f, 17.8f, 8.0f}));
        archive_.add("Texture\\Red.tga", fixtures::tga32(1, 1, {255, 0, 0, 255}));
        archive_.add("Texture\\Dark.tga", fixtures::tga32(1, 1, {40, 40, 40, 255}));
        scene::emp::Map m;
        m.slots = {{"flat.emd", "none", 0}, {"wall.emd", "none", 0}, {"head.emd", "none", 0}};
        m.objects = objects;
        ASSERT_TRUE(
            tracks_.load(scenefix::evd({scenefix::line({0, 5000, 0}, {100, 5000, 0}, 1.0f, 0, true)})));
        scene::SceneContext c = context();
        map_.initialise(c);
        map_.setTracks(&tracks_);
        ASSERT_TRUE(map_.load(scene::emp::writeEmp(m), c));
    }
    // Puts follower `i` at p, turned by `yaw`.
    void put(int i, math::Vector3 p, float yaw = 0.0f) {
        scene::MapObject& o = *map_.object(i);
        o.follow.eye = p;
        o.follow.yaw = yaw;
        o.follow.pitch = 0.0f;
    }
    // The frame as the scene orders it, looking along +z from the origin.
    gfx::FrontBufferCopy frame(const std::string& name) {
        device_->beginScene();
        device_->clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        look({0, 0, 0}, 90.0f);
        device_->setRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
        device_->setRenderState(gfx::RenderState::ZEnable, gfx::ZBuffer::True);
        device_->setRenderState(gfx::RenderState::Lighting, 0);
        map_.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kFarPass);
        device_->clear(gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        map_.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kOpaquePass);
        map_.draw(*device_, pool_, textures_, frustum_, scene::SceneMap::kTransparentPass);
        device_->endScene();
        return show(name);
    }
    // Rows from the top and bottom that hold a pixel other than black in the middle column.
    static std::pair<int, int> rowsLit(const gfx::FrontBufferCopy& f) {
        int top = -1, bottom = -1;
        for (std::uint32_t y = 0; y < kH; ++y) {
            for (std::uint32_t x = 0; x < kW; ++x) {
                if ((at(f, x, y) & 0xFFFFFF) != 0) {
                    top = top < 0 ? static_cast<int>(y) : top;
                    bottom = static_cast<int>(y);
                    break;
                }
            }
        }
        return {top, bottom};
    }

    scene::CameraTrackSet tracks_;
    scene::SceneMap map_;
};

scene::emp::Object witchAt(math::Vector3 p) {
    scene::emp::Object o = scenefix::standing(0, p);
    o.size = world::kWitchHeight;
    return o;
}

TEST_F(FarPass, AFlyerBeyondTheFarPlaneIsSeenWholeAtItsTrueSize) {
    scene::emp::Object witch = scenefix::flyer(0, 0);
    witch.size = world::kWitchHeight;
    load({witch});
    // Seen 1500 away, its full height covers this many of the picture's rows (44 degrees of it).
    const float rows = world::kWitchHeight / (2.0f * 1500.0f * std::tan(math::toRadians(22.0f))) * kH;
    for (const float across : {0.0f, 400.0f}) {
        put(0, {across, 0, 1500});
        const auto [top, bottom] = rowsLit(frame("far_witch_" + std::to_string(static_cast<int>(across))));
        ASSERT_GE(top, 0) << "nothing drawn of a witch 1500 away";
        EXPECT_NEAR(static_cast<float>(bottom - top + 1), rows, 3.0f) << across;
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, static_cast<int>(kH) - 1);
    }
    // One that reaches past the plane only in part is brought in whole as well.
    put(0, {0, 0, 880});
    const auto [top, bottom] = rowsLit(frame("far_witch_880"));
    EXPECT_NEAR(static_cast<float>(bottom - top + 1),
                world::kWitchHeight / (2.0f * 880.0f * std::tan(math::toRadians(22.0f))) * kH, 3.0f);
}

TEST_F(FarPass, TheVillageHidesAFarFlyer) {
    scene::emp::Object witch = scenefix::flyer(0, 0);
    witch.size = world::kWitchHeight;
    scene::emp::Object wall = scenefix::standing(1, {0, 0, 500});
    wall.size = 600.0f;
    load({witch, wall});
    put(0, {0, 0, 1500});
    const auto hidden = frame("far_witch_behind_wall");
    // The wall's red fills the middle where the white witch would be; nothing white shows at all.
    EXPECT_EQ(at(hidden, kW / 2, kH / 2) & 0xFFFFFF, 0xFF0000u);
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x < kW; ++x) {
            ASSERT_LT(channel(at(hidden, x, y), 8), 128) << x << ", " << y;
        }
    }
}

// Objects that stand still keep the far plane: the moon beyond it is never drawn.
TEST_F(FarPass, AStaticObjectBeyondTheFarPlaneStaysUndrawn) {
    load({witchAt({0, 0, 1500})});
    EXPECT_EQ(rowsLit(frame("far_static")).first, -1);
}

TEST_F(FarPass, AFarSkullShowsItsEyesOnlyWhenItsFaceIsTurnedToTheCamera) {
    scene::emp::Object skull = scenefix::flyer(2, 0, scene::emp::kKindSkull);
    skull.size = world::kSkullHeight;
    load({skull});
    // Bright pixels of the eye glows over the dark head.
    auto glowing = [](const gfx::FrontBufferCopy& f) {
        int n = 0;
        for (std::uint32_t y = 0; y < kH; ++y) {
            for (std::uint32_t x = 0; x < kW; ++x) {
                n += channel(at(f, x, y), 16) > 100 ? 1 : 0;
            }
        }
        return n;
    };
    // 60 away the skull is in the ordinary pass; 1200 away in the far pass, its glows as a share of
    // its picture the same.
    put(0, {0, 0, 60});
    const int nearGlow = glowing(frame("skull_near_facing"));
    put(0, {0, 0, 1200}, 180.0f);
    const int awayGlow = glowing(frame("skull_far_away"));
    put(0, {0, 0, 1200});
    const auto far = frame("skull_far_facing");
    const int farGlow = glowing(far);
    EXPECT_GT(nearGlow, 0);
    EXPECT_GT(farGlow, 0) << "a far skull's eyes are lost";
    EXPECT_EQ(awayGlow, 0) << "a far skull's eyes show through the back of its head";
    EXPECT_GT(rowsLit(far).first, 0);
}

}  // namespace
