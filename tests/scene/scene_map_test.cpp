/*
 * Checks how a loaded scene map moves, animates and draws its objects, by reading object state and
 * recorded draw calls instead of pictures. A test builds a map from the two shared mesh slots,
 * stores its bytes in the archive and then loads the scene; the map has to be in the archive
 * before that load. Time is advanced through frameMove or the seam, and single passes are drawn
 * through pass(), which returns just the draws it caused. The flyers and the camera follow tracks
 * from one shared set, so several tests make sure that neither disturbs the other.
 */
#include <cmath>

#include "math/view_matrices.hpp"
#include "scene/scene_map.hpp"
#include "scene_fixture.hpp"
#include "support/night_scene_seam.hpp"

namespace {

using gfx::RenderState;
using scene::MapObject;
using scene::SceneMap;
using scenefix::flyer;
using scenefix::standing;

class MapRig : public SceneRig {
  protected:
    // Tracks: 0 a flyers' path along +x, 1 the camera's, which waits 20 scene units at its start.
    void SetUp() override {
        // The base set-up runs first; the files added after it are what a later load() finds, so a
        // test can still add its own map before loading.
        SceneRig::SetUp();
        archive_.add("Data\\Cam_Tracks.evd",
                     scenefix::evd({scenefix::line({0, 0, 100}, {300, 0, 100}, 2.0f, 0.0f, true),
                                    scenefix::line({0, 50, -200}, {0, 50, -100}, 1.0f, 20.0f)}));
        archive_.add("Meshes\\quad.emd", scenefix::quadMesh());
        archive_.add("Meshes\\skin.emd", scenefix::skinnedMesh());
        archive_.add("Meshes\\flap.esa", scenefix::motion(1000));
    }

    void setMap(const scene::emp::Map& map) { archive_.add("Data\\Map.emp", scene::emp::writeEmp(map)); }

    // Slot 0 is a still quad without a clip, slot 1 a skinned mesh with the flap clip. The tests
    // name slots by these positions, so changing the order changes what they draw.
    static scene::emp::Map slots() {
        scene::emp::Map m;
        m.slots = {{"quad.emd", "none", 50}, {"skin.emd", "flap.esa", 0}};
        return m;
    }

    // Looks from (0, 0, -10) at the origin, as the scene's frame would.
    void view() {
        math::Matrix v;
        math::lookAtMatrix(v, {0, 0, -10}, {0, 0, 0}, {0, 1, 0});
        device_->setTransform(gfx::TransformType::View, v);
        // The frustum is built from the view on the device, so the transform has to be set first.
        math::buildFrustum(*device_, frustum_);
    }

    // The draws one pass of the map makes.
    std::vector<gfx::RecordedDraw> pass(int which) {
        view();
        // The record keeps growing over a test, so the count taken here marks where this pass
        // begins. The slice is returned as a copy, and later passes leave it unchanged.
        const std::size_t before = record().draws.size();
        device_->beginScene();
        scene::NightSceneSeam::drawMapPass(*scene_, *device_, pool_, textures_, frustum_, which);
        device_->endScene();
        return {record().draws.begin() + static_cast<std::ptrdiff_t>(before), record().draws.end()};
    }

    math::Frustum frustum_;
};

TEST_F(MapRig, FlyersKeepTheirOwnPlaceWhileTheCameraPauses) {
    scene::emp::Map m = slots();
    for (int i = 0; i < 3; ++i) {
        scene::emp::Object o = flyer(0, 0);
        // The offsets 0, 5 and 10 differ in y alone, so the checks on x and z below hold for all
        // three flyers alike.
        o.pathOffset = {0, static_cast<float>(i) * 5.0f, 0};
        m.objects.push_back(o);
    }
    setMap(m);
    scene::NightScene& s = load();
    const math::Vector3 cameraStart = s.camera().eye;
    ASSERT_FLOAT_EQ(s.camera().pauseRemaining, 20.0f);
    float lastX = s.sceneMap().object(0)->follow.eye.x;
    for (int frame = 0; frame < 5; ++frame) {
        s.frameMove(*device_, 100.0f);
        for (int i = 0; i < 3; ++i) {
            const MapObject& o = *s.sceneMap().object(i);
            // The flyers' track lies at z = 100 and the camera's runs from -200 to -100, so an eye
            // at 99 or less cannot come from the flyers' own path.
            EXPECT_GT(o.follow.eye.z, 99.0f) << "flyer " << i << " took the camera's eye";
        }
        EXPECT_GT(s.sceneMap().object(0)->follow.eye.x, lastX);
        lastX = s.sceneMap().object(0)->follow.eye.x;
    }
    // Five frames of one scene unit each: the camera's own pause has run down by five.
    EXPECT_FLOAT_EQ(s.camera().pauseRemaining, 15.0f);
    // The pause has not run out yet, so the camera must still stand where it started.
    EXPECT_FLOAT_EQ(s.camera().eye.z, cameraStart.z);
    // A frame of 0 ms moves nobody, and nobody takes another's place.
    const math::Vector3 before = s.sceneMap().object(2)->follow.eye;
    // With no time passing, a flyer must keep its eye exactly; a changed z would mean it had
    // picked up the state of another user of the tracks.
    s.frameMove(*device_, 0.0f);
    EXPECT_FLOAT_EQ(s.sceneMap().object(2)->follow.eye.x, before.x);
    EXPECT_FLOAT_EQ(s.sceneMap().object(2)->follow.eye.z, before.z);
}

TEST_F(MapRig, AFollowerIsDrawnAtItsPathLessItsOffset) {
    scene::emp::Map m = slots();
    scene::emp::Object o = flyer(0, 0);
    o.pathOffset = {0, 7, 0};
    m.objects.push_back(o);
    setMap(m);
    scene::NightScene& s = load();
    s.frameMove(*device_, 500.0f);
    pass(SceneMap::kOpaquePass);
    const model::Model& model = s.sceneMap().slot(0)->model;
    const MapObject& f = *s.sceneMap().object(0);
    // The expected place is taken from the follower's current eye, not from fixed numbers, so the
    // test does not depend on the speed along the track. Only y differs, lower by the offset of 7.
    EXPECT_FLOAT_EQ(model.position().x, f.follow.eye.x);
    EXPECT_FLOAT_EQ(model.position().y, f.follow.eye.y - 7.0f);
    EXPECT_FLOAT_EQ(model.position().z, f.follow.eye.z);
    EXPECT_GT(f.follow.eye.x, 0.0f);
}

TEST_F(MapRig, ObjectsNamingWhatIsNotThereAreSkipped) {
    scene::emp::Map m = slots();
    m.objects.push_back(standing(30, {0, 0, 0}));  // no slot 30: not drawn
    scene::emp::Object lost = flyer(0, 9);         // no track 9: stands where it is placed
    lost.position = {1, 2, 3};
    m.objects.push_back(lost);
    setMap(m);
    scene::NightScene& s = load();
    s.frameMove(*device_, 100.0f);
    // Without a track the follow state is not advanced and its eye stays at 0; the drawn position
    // comes from the object's own placement instead.
    EXPECT_FLOAT_EQ(s.sceneMap().object(1)->follow.eye.x, 0.0f);
    const auto drawn = pass(SceneMap::kOpaquePass);
    EXPECT_EQ(drawn.size(), 1u);
    // The slot's model keeps the position of its last draw. Only the lost flyer was drawn with
    // slot 0, so z is its placed 3.
    EXPECT_FLOAT_EQ(s.sceneMap().slot(0)->model.position().z, 3.0f);
}

// Which pass draws each kind, with the states its draws need.
TEST_F(MapRig, EachKindDrawsInItsOwnPass) {
    scene::emp::Map m = slots();
    m.objects = {standing(0, {0, 0, 0}, scene::emp::kKindPlain)};
    setMap(m);
    scene::NightScene& s = load();
    auto opaque = pass(SceneMap::kOpaquePass);
    ASSERT_EQ(opaque.size(), 1u);
    EXPECT_EQ(opaque[0].state.renderState(RenderState::Lighting), 0u);
    EXPECT_TRUE(pass(SceneMap::kTransparentPass).empty());

    // The kind is changed on the loaded map, so the same object and mesh go through every case
    // without another load.
    scene::NightSceneSeam::setMapObjectKind(s, 0, scene::emp::kKindGhost);
    EXPECT_TRUE(pass(SceneMap::kOpaquePass).empty());
    const auto ghost = pass(SceneMap::kTransparentPass);
    ASSERT_EQ(ghost.size(), 6u);
    for (std::size_t i = 0; i < ghost.size(); ++i) {
        const gfx::StateBlock& st = ghost[i].state;
        EXPECT_EQ(st.renderState(RenderState::ZWriteEnable), 0u);
        EXPECT_EQ(st.renderState(RenderState::AlphaBlendEnable), 1u);
        // The layer's opacity sits in the top byte of the texture factor and falls by 20 per
        // layer: 120, 100, 80, 60, 40, 20.
        EXPECT_EQ(st.renderState(RenderState::TextureFactor) >> 24, 120u - 20u * i);
        EXPECT_EQ(st.stageState(0, gfx::StageState::AlphaArg2), gfx::TextureArg::TFactor);
    }
    // The ghost pass must put back the states it changed, or whatever is drawn next would inherit
    // no depth writes and the factor's alpha.
    EXPECT_EQ(record().state.renderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(record().state.stageState(0, gfx::StageState::AlphaArg2), gfx::TextureArg::Diffuse);
    EXPECT_FALSE(s.sceneMap().slot(0)->model.blendOpaquePass);

    scene::NightSceneSeam::setMapObjectKind(s, 0, scene::emp::kKindSkull);
    const auto skull = pass(SceneMap::kOpaquePass);
    ASSERT_EQ(skull.size(), 3u);  // the skull and its two eyes
    // Draw 0 is the skull itself, so the eye checks begin at 1. Each eye is one quad of six
    // vertices.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(skull[i].vertexCount, 6u);
        EXPECT_EQ(skull[i].state.renderState(RenderState::ZWriteEnable), 0u);
        EXPECT_EQ(skull[i].state.renderState(RenderState::AlphaBlendEnable), 1u);
    }
    EXPECT_TRUE(pass(SceneMap::kTransparentPass).empty());

    // Kind 3 belongs to neither of these two passes, so the object must vanish from both without
    // an error.
    scene::NightSceneSeam::setMapObjectKind(s, 0, 3);
    EXPECT_TRUE(pass(SceneMap::kOpaquePass).empty());
    EXPECT_TRUE(pass(SceneMap::kTransparentPass).empty());
}

TEST_F(MapRig, SkullEyesTurnWithTheSkullAndFaceTheCamera) {
    scene::emp::Map m = slots();
    scene::emp::Object skull = standing(0, {0, 0, 0}, scene::emp::kKindSkull);
    // Turned a quarter about y: -z of the model points along +x.
    skull.rotation = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    m.objects = {skull};
    setMap(m);
    load();
    const auto drawn = pass(SceneMap::kOpaquePass);
    ASSERT_EQ(drawn.size(), 3u);
    // Draw 0 is the skull, so this reads the first eye's vertices. They are already in world
    // space, which lets the centre be compared directly with scene coordinates.
    const auto* eye = reinterpret_cast<const render::LitVertex*>(drawn[1].vertices.data());
    float cx = 0, cz = 0;
    for (int i = 0; i < 6; ++i) {
        cx += eye[i].x / 6.0f;
        cz += eye[i].z / 6.0f;
        EXPECT_NEAR(eye[i].z, eye[0].z, 1e-3f) << "the quad faces the camera on -z";
    }
    // The quarter turn maps model -z to +x and model x to z, so an eye about 12.5 in front of the
    // model and 5.025 to its side ends near x = 12.525, z = 5.025 or -5.025. The absolute value
    // accepts either eye.
    EXPECT_NEAR(cx, 12.525f, 0.35f);
    EXPECT_NEAR(std::fabs(cz), 5.025f, 1e-3f);
}

TEST_F(MapRig, TheViewDistanceCutUsesTheObjectsDepth) {
    scene::emp::Map m = slots();
    // The camera stands at z = -10, so this object is 300 deep and inside its limit of 400, while
    // the one at 490 is 500 deep and cut. The third shares that place but has no limit set here,
    // which shows that the limit does the cutting.
    scene::emp::Object near = standing(0, {0, 0, 290});
    near.maxViewDistance = 400.0f;
    scene::emp::Object far = standing(0, {0, 0, 490});
    far.maxViewDistance = 400.0f;
    scene::emp::Object unlimited = standing(0, {0, 0, 490});
    m.objects = {near, far, unlimited};
    setMap(m);
    load();
    EXPECT_EQ(pass(SceneMap::kOpaquePass).size(), 2u);
}

TEST_F(MapRig, AnimationClocksWrapAndStandStillWithoutAClip) {
    scene::emp::Map m = slots();
    scene::emp::Object bat = standing(1, {0, 0, 0});
    bat.animationStart = 900.0f;
    scene::emp::Object still = standing(0, {0, 0, 0});
    still.animationStart = 40.0f;
    m.objects = {bat, still};
    setMap(m);
    scene::NightScene& s = load();
    // Two scene units are 200 ms: 900 + 200 passes the clip's 1000 and wraps to 100. The object in
    // slot 0 has no clip and keeps its 40.
    scene::NightSceneSeam::updateMap(s, 2.0f);
    EXPECT_FLOAT_EQ(s.sceneMap().object(0)->animationTime, 100.0f);
    EXPECT_FLOAT_EQ(s.sceneMap().object(1)->animationTime, 40.0f);
    // A day-long step wraps at once.
    scene::NightSceneSeam::updateMap(s, 864000.0f);
    EXPECT_GE(s.sceneMap().object(0)->animationTime, 0.0f);
    EXPECT_LE(s.sceneMap().object(0)->animationTime, 1000.0f);
}

TEST_F(MapRig, TheCursorsTrackIsTheSameAfterTheDraw) {
    scene::emp::Map m = slots();
    m.objects = {flyer(0, 0)};
    setMap(m);
    scene::NightScene& s = load();
    // The camera and the flyers use one cursor. The flyer is on track 0, so the draw must leave
    // the cursor on 1 or the camera would continue on the wrong path.
    scene::NightSceneSeam::setCurrentTrack(s, 1);
    pass(SceneMap::kOpaquePass);
    EXPECT_EQ(s.trackSet().cursor().currentTrack, 1);
}

TEST_F(MapRig, ABadMapIsRefusedWholeWithOneLine) {
    auto bytes = scene::emp::writeEmp([] {
        scene::emp::Map m = slots();
        m.objects = {standing(0, {0, 0, 0})};
        return m;
    }());
    // Cutting three bytes off the end leaves the start readable, so a loader that kept what it had
    // read so far would show a slot or an object below.
    bytes.resize(bytes.size() - 3);
    archive_.add("Data\\Map.emp", bytes);
    scene::NightScene& s = load();
    EXPECT_EQ(s.sceneMap().objectCount(), 0);
    EXPECT_EQ(s.sceneMap().slotCount(), 0);
    int lines = 0;
    for (const std::string& l : log_) {
        lines += l.find("Scene map refused") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    // Moving and drawing with the refused map must still run through; there is nothing further to
    // compare.
    s.frameMove(*device_, 40.0f);
    s.drawFrame(*device_);
}

}  // namespace
