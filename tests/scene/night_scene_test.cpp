/*
 * Runs whole frames of a NightScene on the recording device, then checks the scene's timers,
 * particles, camera and fades against the draws and calls recorded. Each test fills archive_
 * before load, which sets the scene up from the entries present at that moment; tests that tell
 * draws by texture then call loadTextures. The scene counts time in units of 100 ms, so a frame of
 * 3000 ms is a step of 30.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "../render/image_fixtures.hpp"
#include "effects/scene_textures.hpp"
#include "math/vector.hpp"
#include "scene_fixture.hpp"
#include "support/night_scene_seam.hpp"

namespace {

using gfx::RenderState;

class NightRig : public SceneRig {
  protected:
    // Needs load first, since scene_ is null until then. Taking the view packs the archive again
    // and replaces its buffer, so views taken earlier no longer hold.
    void loadTextures() {
        media::ResourceView view = archive_.view();
        scene_->loadEffectTextures(textures_, view);
    }
    // The id matches textureIds of a recorded draw; -1 means the manager has no such entry.
    int textureId(const render::TextureRef& ref) {
        const auto* e = textures_.entry(ref.index);
        return e != nullptr ? gfx::recordedId(e->texture.get()) : -1;
    }
    // One whole frame as the saver draws it; the draws it made.
    std::vector<gfx::RecordedDraw> frame(float ms) {
        scene_->frameMove(*device_, ms);
        // The record grows from frame to frame, so the new draws are cut out by count. Draws made
        // inside frameMove come before this point and are not returned.
        const std::size_t before = record().draws.size();
        device_->beginScene();
        scene_->drawFrame(*device_);
        device_->endScene();
        return {record().draws.begin() + static_cast<std::ptrdiff_t>(before), record().draws.end()};
    }
    // A camera track beside the hut, looking at its chimney (+z), or away from it.
    void addHutTrack(bool facingHut) {
        // The track runs from z 100 to 160 or to 40. At speed 0.05, twelve seconds (120 units)
        // cover about 6 of its 60, so the view holds and no cut comes between.
        const float dz = facingHut ? 1.0f : -1.0f;
        archive_.add(
            "Data\\Cam_Tracks.evd",
            scenefix::evd({scenefix::line({-1139, -270, 100}, {-1139, -270, 100 + 60 * dz}, 0.05f)}));
    }
};

TEST_F(NightRig, AFrameOfThreeSecondsRunsEachTimerItsWholeWay) {
    scene::emp::Map m;
    m.slots = {{"none.emd", "none", 0}};
    m.objects = {scenefix::standing(0, {0, 0, 0}, scene::emp::kKindSkull),
                 scenefix::standing(0, {0, 0, 0}, scene::emp::kKindSkull)};
    archive_.add("Data\\Map.emp", scene::emp::writeEmp(m));
    scene::NightScene& s = load();
    const auto& smoke = s.effectSet().emitter(effects::Emitter::Smoke);
    const auto& fog = s.effectSet().emitter(effects::Emitter::Fog);
    // Loading already leaves particles alive, so the counts after the frame are judged against
    // these.
    const std::uint32_t smokeBefore = smoke.liveCount();
    const std::uint32_t fogBefore = fog.liveCount();
    EXPECT_GT(smokeBefore, 0u);  // the chimney smokes from the first frame on
    frame(3000.0f);
    // One explosion check (110 - 30), 120 skull fire rounds (back to exactly 0), two smoke rounds
    // (at 0 and 20) and one fog round.
    EXPECT_FLOAT_EQ(s.timeToExplosion(), 80.0f);
    EXPECT_FLOAT_EQ(s.timeToSkullFire(), 0.0f);
    // Each round adds its interval to the timer: 0 + 20 + 20 - 30 = 10 for the smoke, and 0 + 100
    // - 30 = 70 for the fog.
    EXPECT_FLOAT_EQ(s.timeToSmoke(), 10.0f);
    EXPECT_FLOAT_EQ(s.timeToFog(), 70.0f);
    // Every emitter moved once by the whole step: the new skull fire (at most 3.3 units of life)
    // is gone, the twelve new puffs and the twenty new fog banks are 30 units old and alive.
    EXPECT_EQ(s.effectSet().emitter(effects::Emitter::SkullFire).liveCount(), 0u);
    int youngSmoke = 0;
    for (std::uint32_t i = 0; i < effects::kMaxParticles; ++i) {
        const effects::Particle* p = smoke.particle(i);
        // Puffs from before the frame carry their earlier age on top of the 30, so an exact match
        // picks out the new ones.
        youngSmoke += p->active && p->age == 30.0f ? 1 : 0;
    }
    EXPECT_EQ(youngSmoke, 12);
    // An upper bound only, as older puffs may have died during the step.
    EXPECT_LE(smoke.liveCount(), smokeBefore + 12);
    EXPECT_LE(fog.liveCount(), fogBefore + 20);
}

TEST_F(NightRig, TheDrawsThatMatterHaveTheirStates) {
    addEffectPictures();
    scene::NightScene& s = load();
    loadTextures();
    frame(40.0f);
    // A frame of 40 ms is 0.4 units, far from the first explosion check at 110, and the archive
    // has no map with skulls. Sparks and skull fire are therefore made by hand.
    scene::NightSceneSeam::throwSparks(s, 4);
    scene::NightSceneSeam::skullFireRound(s, {0, 0, 50}, 90.0f);
    const auto draws = frame(40.0f);
    // Maps a texture id to what is drawn with it, which is how the loop below sorts the draws.
    std::map<int, std::string> roles;
    for (const auto& kind : effects::kEmitterKinds) {
        roles[textureId(s.effectSet().emitter(kind.emitter).texture())] = "emitter";
    }
    for (std::size_t f = 0; f < effects::kEyeFrames; ++f) {
        roles[textureId(s.eyeRing().frameTexture(f))] = "eyes";
    }
    int sky = 0, emitters = 0, eyes = 0;
    for (const gfx::RecordedDraw& d : draws) {
        const gfx::StateBlock& st = d.state;
        const auto* v = reinterpret_cast<const render::LitVertex*>(d.vertices.data());
        // Every corner of a box reaching 1000 to each side has x at 1000 or -1000, so the first
        // vertex is enough to know a sky face.
        if (d.fvf == render::kLitVertexFormat && d.vertexCount == 6 &&
            std::fabs(std::fabs(v[0].x) - 1000) < 1) {
            ++sky;
            EXPECT_EQ(st.renderState(RenderState::ZEnable), 0u);
            EXPECT_EQ(st.renderState(RenderState::DepthClampEnable), 1u);
            EXPECT_EQ(st.renderState(RenderState::AlphaBlendEnable), 0u);
            continue;
        }
        // The count comes first because operator[] would add an entry for each unknown texture.
        const std::string role = roles.count(d.textureIds[0]) != 0 ? roles[d.textureIds[0]] : "";
        if (role == "emitter") {
            ++emitters;
            EXPECT_EQ(st.renderState(RenderState::AlphaBlendEnable), 1u);
            // Adding onto the target without writing depth lets overlapping particles brighten
            // each other instead of hiding one another.
            EXPECT_EQ(st.renderState(RenderState::DestBlend), gfx::Blend::One);
            EXPECT_EQ(st.renderState(RenderState::ZWriteEnable), 0u);
            EXPECT_EQ(st.renderState(RenderState::DepthClampEnable), 0u);
        } else if (role == "eyes") {
            ++eyes;
            EXPECT_EQ(st.renderState(RenderState::AlphaTestEnable), 1u);
            EXPECT_EQ(st.renderState(RenderState::AlphaRef), 5u);
        }
    }
    EXPECT_EQ(sky, 6);
    EXPECT_GE(emitters, 3);  // smoke, fog, the fire and the blue and red sparks that are alive
    EXPECT_GT(eyes, 0);
    // The states left after the frame are the ones the next frame starts from.
    const gfx::StateBlock& end = record().state;
    EXPECT_EQ(end.renderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(end.renderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(end.renderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(end.renderState(RenderState::DestBlend), gfx::Blend::One);
    EXPECT_EQ(end.renderState(RenderState::Lighting), 0u);
}

TEST_F(NightRig, TheExplosionFiresOnlyWhileTheHutIsInView) {
    for (const bool facing : {true, false}) {
        // Archive::add only appends, so without a fresh archive the second pass would hold two
        // camera files of the same name.
        archive_ = scenefix::Archive{};
        addHutTrack(facing);
        scene::NightScene& s = load();
        // The first check comes after 11 s.
        for (int f = 0; f < 12; ++f) {
            frame(1000.0f);
        }
        const std::uint32_t sparks = s.effectSet().spark(0).liveCount() + s.effectSet().spark(1).liveCount() +
                                     s.effectSet().spark(2).liveCount() + s.effectSet().spark(3).liveCount();
        EXPECT_EQ(s.explosionCount(), facing ? 1u : 0u);
        EXPECT_EQ(s.shakeNow() > 0.0f, facing);
        EXPECT_EQ(sparks > 0, facing);
    }
}

TEST_F(NightRig, ACutCrossFadesFromASnapshotAndPicksASkeleton) {
    archive_.add("Data\\Cam_Tracks.evd", scenefix::evd({scenefix::line({0, 0, 0}, {0, 0, 100}, 6.0f),
                                                        scenefix::line({0, 0, 0}, {100, 0, 0}, 6.0f)}));
    scene::NightScene& s = load();
    EXPECT_EQ(s.chosenSkeleton(), 0);
    EXPECT_EQ(s.shotTransition().alpha, 0.0f);
    const std::size_t callsBefore = record().calls.size();
    frame(2000.0f);  // 20 units at speed 6 run off the track of 100: a cut
    int targets = 0;
    for (const std::string& c : record().callsSince(callsBefore)) {
        targets += c.rfind("SetRenderTarget", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(targets, 2);  // to the snapshot and back
    EXPECT_FLOAT_EQ(s.shotTransition().alpha, 255.0f);
    frame(500.0f);
    // The fade loses 30 per unit: 500 ms take 150 and leave 105. The whole 255 lasts 8.5 units, or
    // 850 ms.
    EXPECT_FLOAT_EQ(s.shotTransition().alpha, 255.0f - 5.0f * 30.0f);
    frame(1000.0f);  // a second after the cut the snapshot is gone
    EXPECT_EQ(s.shotTransition().alpha, 0.0f);
}

TEST_F(NightRig, SmokeFacesTheViewItIsDrawnThroughAlsoInTheSnapshot) {
    // A shot that turns from north to east before it ends. Its last frame looks east; the cut's
    // snapshot goes through that view after the camera has wrapped back to the start (north).
    addEffectPictures();
    scenefix::Track turning = scenefix::line({0, 0, 0}, {0, 0, 100}, 6.0f);
    const scenefix::Track east = scenefix::line({0, 0, 100}, {100, 0, 100}, 6.0f);
    // The first point of the second segment is the last of the first, so it is skipped: 4 + 3 = 7
    // points.
    turning.points.insert(turning.points.end(), east.points.begin() + 1, east.points.end());
    archive_.add("Data\\Cam_Tracks.evd", scenefix::evd({turning}));
    scene::NightScene& s = load();
    loadTextures();
    const int smoke = textureId(s.effectSet().emitter(effects::Emitter::Smoke).texture());
    int quads = 0;
    bool cut = false;
    // The path is about 200 long and each frame covers 6, so the cut comes after some 34 frames;
    // 80 only bounds the loop.
    for (int f = 0; f < 80 && !cut; ++f) {
        // Counted before frame is called, so that draws made while the scene moves are looked at
        // too.
        const std::size_t drawsBefore = record().draws.size();
        frame(100.0f);
        // Alpha is at 255 only in the frame of the cut, as the next one already takes 30 off.
        cut = s.shotTransition().alpha == 255.0f;
        for (std::size_t d = drawsBefore; d < record().draws.size(); ++d) {
            const gfx::RecordedDraw& draw = record().draws[d];
            if (draw.textureIds[0] != smoke) {
                continue;
            }
            const gfx::Matrix& view = *draw.state.transform(gfx::TransformType::View);
            // The third column of the view matrix is the camera's forward axis in world space.
            const math::Vector3 ahead{view.m[0][2], view.m[1][2], view.m[2][2]};
            for (const math::Vector3& n : scenefix::quadNormals(draw)) {
                // The absolute value accepts either winding. Above 0.999 the quad's normal is
                // within about 2.6 degrees of the view direction.
                const float facing = std::fabs(math::dot(n, ahead)) / math::length(ahead);
                EXPECT_GT(facing, 0.999f) << "frame " << f << (cut ? " (the snapshot)" : "");
                ++quads;
            }
        }
    }
    EXPECT_TRUE(cut);
    // Without any smoke drawn the checks in the loop would pass unseen.
    EXPECT_GT(quads, 0);
}

TEST_F(NightRig, ADeviceWithoutTheSnapshotCutsHard) {
    archive_.add("Data\\Cam_Tracks.evd", scenefix::evd({scenefix::line({0, 0, 0}, {0, 0, 10}, 1.0f)}));
    // Queued before load, so a texture made during loading is the one refused.
    record().createTextureResults.push_back(gfx::kErrOutOfVideoMemory);
    scene::NightScene& s = load();
    EXPECT_FALSE(s.shotTransition().available());
    // 20 units at speed 1 run well past the track of 10, so a cut is due, yet no fade starts.
    const auto draws = frame(2000.0f);
    EXPECT_EQ(s.shotTransition().alpha, 0.0f);
    EXPECT_FALSE(draws.empty());
    // After a reset the snapshot is made again.
    s.restoreDeviceObjects(*device_);
    EXPECT_TRUE(s.shotTransition().available());
}

TEST_F(NightRig, WithoutTracksTheCameraHoldsAndNeverCuts) {
    scene::NightScene& s = load();
    for (int f = 0; f < 20; ++f) {
        frame(1000.0f);
    }
    EXPECT_TRUE(s.shotSequencer().holding());
    EXPECT_EQ(s.shotTransition().alpha, 0.0f);
    EXPECT_FLOAT_EQ(s.camera().eye.x, 0.0f);
}

TEST_F(NightRig, CorruptMediaLeaveTheirObjectEmpty) {
    // The file begins with its number of tracks, and here a single byte follows it.
    archive_.add("Data\\Cam_Tracks.evd", {9, 0, 0, 0, 1});
    archive_.add("Meshes\\Crow.emd", {1, 2, 3, 4, 5, 6, 7, 8});
    archive_.add("Meshes\\Crow1.esa", {0xFF, 0xFF});
    archive_.add("Texture\\SkyBox\\Sky.jpg", {0xFF, 0xD8, 0xFF, 0});
    scene::NightScene& s = load();
    EXPECT_EQ(s.trackSet().trackCount(), 0);
    EXPECT_TRUE(s.crowModel().objects().empty());
    EXPECT_EQ(s.crowModel().animationCount(), 0u);
    int refused = 0;
    for (const std::string& l : log_) {
        refused += l.find("Camera tracks refused") != std::string::npos ? 1 : 0;
    }
    // The refusal is logged once, at load, and the frames after it still have to draw.
    EXPECT_EQ(refused, 1);
    for (int f = 0; f < 5; ++f) {
        EXPECT_FALSE(frame(200.0f).empty());
    }
}

}  // namespace
