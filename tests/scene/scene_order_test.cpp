// The orders the scene keeps from one frame to the next: which part draws which random number,
// which step draws with which lighting, and which view the camera shake goes into.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "../render/image_fixtures.hpp"
#include "../sound/fake_library.hpp"
#include "effects/scene_textures.hpp"
#include "math/random.hpp"
#include "math/scalar.hpp"
#include "math/vector.hpp"
#include "math/view_matrices.hpp"
#include "scene/camera_shake.hpp"
#include "scene/creatures.hpp"
#include "scene_fixture.hpp"
#include "sound/scene_sounds.hpp"
#include "support/night_scene_seam.hpp"

namespace {

using gfx::RenderState;

// Every number a run draws, in order, so that copies of the scene's parts can be handed the very
// same numbers afterwards.
struct Tape {
    // The scene can go on appending while a player reads from the front, so one tape serves both
    // set-up and the first frame.
    std::vector<float> drawn;
    std::size_t replayed = 0;

    // Recorder and player hold a pointer to this tape, so the tape must outlive them and stay in
    // place. Copies of one player therefore share a single reading position.
    std::function<float()> recorder() {
        return [this] {
            drawn.push_back(math::frand());
            return drawn.back();
        };
    }
    std::function<float()> player() {
        // Past the end the player gives -1 and does not advance. A part that draws too much shows
        // up through its values or its count, not through a position beyond the tape.
        return [this] { return replayed < drawn.size() ? drawn[replayed++] : -1.0f; };
    }
};

// Loads scenes with a chosen random source and tells parts apart by texture. Giving every mesh its
// own picture is what lets a recorded draw be traced back to the part that made it.
class OrderRig : public SceneRig {
  protected:
    // A quad mesh at `mesh` whose one material shows its own picture.
    void addMesh(const std::string& mesh, const std::string& picture) {
        archive_.add(mesh, scenefix::quadMesh(picture.c_str()));
        addPicture("Texture/" + picture);
    }
    scene::NightScene& loadWith(std::function<float()> random, scene::SceneContext c) {
        // A new scene replaces the previous one, so references from an earlier call are no longer
        // valid after this.
        scene_ = std::make_unique<scene::NightScene>();
        // The source has to be in the context before loadScene, because set-up already draws
        // numbers from it.
        c.random = std::move(random);
        scene_->loadScene(*device_, c, 7);
        media::ResourceView view = archive_.view();
        scene_->loadEffectTextures(textures_, view);
        return *scene_;
    }
    int textureId(const render::TextureRef& ref) {
        const auto* e = textures_.entry(ref.index);
        // An unknown entry gives -1, as does a model without materials below, so a part that lacks
        // a picture can be found by that one value.
        return e != nullptr ? gfx::recordedId(e->texture.get()) : -1;
    }
    int modelTexture(const model::Model& m) {
        return m.materials().empty() ? -1 : textureId(m.materials()[0].texture);
    }
    void frame(float ms, bool everythingInView = false) {
        scene_->frameMove(*device_, ms);
        if (everythingInView) {
            scene::NightSceneSeam::openFrustum(*scene_);
        }
        device_->beginScene();
        scene_->drawFrame(*device_);
        device_->endScene();
    }
};

void expectSameSchedule(const scene::AnimationSchedule& a, const scene::AnimationSchedule& b,
                        const char* who) {
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
    // reading entries that the shorter schedule does not have.
    ASSERT_EQ(a.length(), b.length()) << who;
    for (int i = 0; i < a.length(); ++i) {
        EXPECT_EQ(a.entry(i).animation, b.entry(i).animation) << who << " entry " << i;
    }
    EXPECT_EQ(a.position(), b.position()) << who;
}

void expectSameParticles(const effects::ParticleSystem& a, const effects::ParticleSystem& b,
                         const char* who) {
    ASSERT_EQ(a.liveCount(), b.liveCount()) << who;
    // Every slot is compared, live or not, because equal counts could still hide particles placed
    // in different slots. Exact equality is right here: the same numbers go through the same
    // arithmetic.
    for (std::uint32_t i = 0; i < effects::kMaxParticles; ++i) {
        const effects::Particle& p = *a.particle(i);
        const effects::Particle& q = *b.particle(i);
        ASSERT_EQ(p.active, q.active) << who << " particle " << i;
        EXPECT_EQ(p.position.x, q.position.x) << who << " particle " << i;
        EXPECT_EQ(p.position.z, q.position.z) << who << " particle " << i;
        EXPECT_EQ(p.life, q.life) << who << " particle " << i;
    }
}

void expectSameEyes(const effects::EyeRing& a, const effects::EyeRing& b) {
    for (std::size_t i = 0; i < effects::kEyePairs; ++i) {
        EXPECT_EQ(a.pairs()[i].angle, b.pairs()[i].angle) << "eye pair " << i;
        EXPECT_EQ(a.pairs()[i].timer, b.pairs()[i].timer) << "eye pair " << i;
        EXPECT_EQ(a.pairs()[i].blinksLeft, b.pairs()[i].blinksLeft) << "eye pair " << i;
    }
}

// Set-up and the first frame draw their numbers part by part in a fixed order: the crow's
// schedule, the pumpkin's, the eyes, the smoke and the fog, the playlist; then the frame's
// schedules, eyes and spawn rules. Copies of the parts replaying the same numbers in that order
// come out the same as the scene's, and use every number it drew and no other.
TEST_F(OrderRig, SetUpAndTheFirstFrameDrawTheirNumbersPartByPart) {
    archive_.add("Data\\Cam_Tracks.evd", scenefix::evd({scenefix::line({0, 0, 0}, {0, 0, 100}, 6.0f),
                                                        scenefix::line({0, 0, 0}, {100, 0, 0}, 6.0f),
                                                        scenefix::line({0, 0, 0}, {0, 100, 0}, 6.0f)}));
    scene::emp::Map m;
    m.slots = {{"none.emd", "none", 0}};
    // The mesh is not in the archive; the object is there to give the skull fire a place to rise
    // from.
    m.objects = {scenefix::standing(0, {10, 0, 0}, scene::emp::kKindSkull)};
    archive_.add("Data\\Map.emp", scene::emp::writeEmp(m));
    Tape tape;
    scene::NightScene& s = loadWith(tape.recorder(), context());
    // Read before any frame runs, so it separates the numbers of set-up from those of the first
    // frame on the same tape.
    const std::size_t setUpDraws = tape.drawn.size();

    const std::function<float()> replay = tape.player();
    std::map<std::string, std::size_t> taken;
    // Runs one part and adds the numbers it consumed to that part's count, so a mismatch names the
    // part instead of only the total.
    const auto take = [&](const std::string& who, const std::function<void()>& part) {
        const std::size_t before = tape.replayed;
        part();
        taken[who] += tape.replayed - before;
    };
    scene::AnimationSchedule crow, pumpkin;
    effects::EyeRing eyes;
    effects::EffectSet fx;
    eyes.useRandom(effects::RandomSource(replay));
    fx.useRandom(effects::RandomSource(replay));
    // The order of these calls is what is being tested. The tape is one stream, so swapping two
    // parts hands each the other's numbers and shifts the later ones.
    take("crow", [&] { crow.build(scene::creatures::kCrowClips, {}, replay); });
    take("pumpkin", [&] { pumpkin.build(scene::creatures::kPumpkinClips, {}, replay); });
    take("eyes", [&] {
        eyes.createBuffers(pool_);
        eyes.placeAll();
    });
    take("smoke and fog", [&] { fx.setUp(pool_); });
    scene::ShotPlaylist playlist;
    take("playlist", [&] { playlist.build(s.trackSet(), {}, replay); });
    EXPECT_EQ(tape.replayed, setUpDraws) << "set-up draws nothing else";
    // Smoke uses 36 numbers a round and fog 5 a spawn, as the first frame's counts show again
    // below. Set-up takes five rounds of smoke, 180, and fifty fog spawns, 250, together 430.
    const std::map<std::string, std::size_t> setUp = {
        {"crow", 600}, {"pumpkin", 600}, {"eyes", 60}, {"smoke and fog", 5 * 6 * 6 + 5 * 10 * 5}};
    const auto expectTaken = [&](const std::map<std::string, std::size_t>& counts) {
        for (const auto& [who, count] : counts) {
            EXPECT_EQ(taken[who], count) << who;
        }
    };
    const auto expectSameParts = [&](const std::string& when) {
        expectSameSchedule(s.crowClips(), crow, ("crow " + when).c_str());
        expectSameSchedule(s.pumpkinClips(), pumpkin, ("pumpkin " + when).c_str());
        expectSameEyes(s.eyeRing(), eyes);
        for (const auto e : {effects::Emitter::SkullFire, effects::Emitter::Smoke, effects::Emitter::Fog}) {
            expectSameParticles(s.effectSet().emitter(e), fx.emitter(e), ("an emitter " + when).c_str());
        }
    };
    expectTaken(setUp);
    // Only a lower bound is set for the playlist's count; its entries are compared one by one
    // further down.
    EXPECT_GT(taken["playlist"], 50u);
    expectSameParts("after set-up");
    for (int i = 0; i < playlist.length(); ++i) {
        EXPECT_EQ(s.shotSequencer().playlist().entry(i), playlist.entry(i)) << "playlist entry " << i;
    }

    // The first frame, 400 ms: the crow and the pumpkin, without clips, run through their
    // schedules and shuffle them anew; sixteen rounds of skull fire, one of smoke, one of fog.
    frame(400.0f);
    model::Model crowModel, pumpkinModel;
    // The 400 ms frame in scene units of 100 ms, as the eyes and emitters take it; the schedules
    // take milliseconds.
    const float step = 4.0f;
    take("frame crow", [&] { crow.play(crowModel, 400.0f, replay, {}); });
    take("frame pumpkin", [&] { pumpkin.play(pumpkinModel, 400.0f, replay, {}); });
    take("frame eyes", [&] { eyes.update(step); });
    const scene::MapObject& skull = *s.sceneMap().object(0);
    // All sixteen rounds come before a single update over the whole step. Updating first would
    // leave the new particles a step too young and the comparison would fail.
    take("frame skull fire", [&] {
        for (int round = 0; round < 16; ++round) {
            fx.skullFireRound(skull.follow.eye, skull.follow.yaw);
        }
        fx.emitter(effects::Emitter::SkullFire).update(step);
    });
    take("frame smoke", [&] {
        fx.smokeRound();
        fx.emitter(effects::Emitter::Smoke).update(step);
    });
    take("frame fog", [&] {
        for (int i = 0; i < 20; ++i) {
            fx.fogSpawn();
        }
        fx.emitter(effects::Emitter::Fog).update(step);
    });
    // The copies must have reached the end of the tape exactly. A smaller position means that the
    // scene drew numbers which none of these parts accounts for.
    EXPECT_EQ(tape.replayed, tape.drawn.size()) << "the frame draws nothing else";
    const std::map<std::string, std::size_t> firstFrame = {
        {"frame crow", 600}, {"frame pumpkin", 600}, {"frame smoke", 6 * 6}, {"frame fog", 20 * 5}};
    expectTaken(firstFrame);
    EXPECT_GT(taken["frame skull fire"], 0u);
    expectSameParts("after the frame");
}

// One frame's draws step by step, each with the lighting it is drawn with; of the four skeletons
// only the chosen one is drawn.
TEST_F(OrderRig, EachDrawStepHasItsPlaceAndItsLighting) {
    addEffectPictures();
    addMesh("Meshes\\Crow.emd", "Crow.tga");
    addMesh("Meshes\\Pumkin.emd", "Pumpkin.tga");
    for (int i = 1; i <= 4; ++i) {
        addMesh("Meshes\\Skel" + std::to_string(i) + ".emd", "Skel" + std::to_string(i) + ".tga");
    }
    addMesh("Meshes\\plain.emd", "Plain.tga");
    addMesh("Meshes\\ghost.emd", "Ghost.tga");
    scene::emp::Map m;
    m.slots = {{"plain.emd", "none", 0}, {"ghost.emd", "none", 0}};
    m.objects = {scenefix::standing(0, {0, 0, 50}),
                 scenefix::standing(1, {0, 0, 60}, scene::emp::kKindGhost)};
    archive_.add("Data\\Map.emp", scene::emp::writeEmp(m));
    // Two different choices show that the drawn skeleton follows the setting and is not a fixed
    // one.
    for (const int choice : {0, 2}) {
        scene::NightScene& s = loadWith([] { return math::frand(); }, context());
        // Maps a recorded texture id to the part that owns it. All spark colours share one name
        // and so do all eye frames, since only their place in the order matters.
        std::map<int, std::string> roles;
        roles[modelTexture(s.crowModel())] = "crow";
        roles[modelTexture(s.pumpkinModel())] = "pumpkin";
        for (int i = 0; i < scene::NightScene::kSkeletons; ++i) {
            roles[modelTexture(s.skeletonModel(i))] = "skeleton " + std::to_string(i);
        }
        roles[modelTexture(s.sceneMap().slot(0)->model)] = "map";
        roles[modelTexture(s.sceneMap().slot(1)->model)] = "ghost";
        roles[textureId(s.effectSet().emitter(effects::Emitter::Smoke).texture())] = "smoke";
        roles[textureId(s.effectSet().emitter(effects::Emitter::Fog).texture())] = "fog";
        for (std::size_t colour = 0; colour < effects::kSparkColours; ++colour) {
            roles[textureId(s.effectSet().spark(colour).texture())] = "sparks";
        }
        for (std::size_t f = 0; f < effects::kEyeFrames; ++f) {
            roles[textureId(s.eyeRing().frameTexture(f))] = "eyes";
        }
        // A part without a picture would be entered under -1 and its draws could not be
        // recognised, so the test stops here.
        ASSERT_EQ(roles.count(-1), 0u) << "every part has a picture of its own";
        // Sparks are thrown by hand so that the last step has something to draw.
        scene::NightSceneSeam::throwSparks(s, 4);
        s.setSkeletonChoice(choice);
        const std::size_t before = record().draws.size();
        // The steps of frame() are written out here because the puff of smoke has to be added
        // after the move, when the view is known, and before the draw.
        scene_->frameMove(*device_, 40.0f);
        scene::NightSceneSeam::openFrustum(*scene_);
        // A puff of smoke 200 ahead of the camera: the chimney's smoke is out of this camera's
        // sight, where it draws black, and black light is left out of the draw.
        math::Matrix v;
        device_->getTransform(gfx::TransformType::View, v);
        float ahead[3];
        for (int j = 0; j < 3; ++j) {
            // Takes the view-space point (0, 0, 200) back to the world: the translation is
            // subtracted, then the transposed rotation applied. With no rotation and a translation
            // of (0, 0, 10), the camera is at z = -10 and the result is (0, 0, 190), 200 in front
            // of it.
            ahead[j] = -v.m[3][0] * v.m[j][0] - v.m[3][1] * v.m[j][1] + (200.0f - v.m[3][2]) * v.m[j][2];
        }
        scene::NightSceneSeam::emitter(s, effects::Emitter::Smoke)
            .spawn(ahead[0], ahead[1], ahead[2], 0, 0, 0, 1, 20, 20, 100, 200, 50);
        device_->beginScene();
        scene_->drawFrame(*device_);
        device_->endScene();
        std::vector<std::string> steps;
        for (std::size_t d = before; d < record().draws.size(); ++d) {
            const gfx::RecordedDraw& draw = record().draws[d];
            const auto role = roles.find(draw.textureIds[0]);
            const auto* v = reinterpret_cast<const render::LitVertex*>(draw.vertices.data());
            // Sky faces are known by shape: six lit vertices with the first about 1000 out along
            // x. The vertices are read only after the format and the count have matched.
            const bool sky = draw.fvf == render::kLitVertexFormat && draw.vertexCount == 6 &&
                             std::fabs(std::fabs(v[0].x) - 1000) < 1;
            const std::string what = role != roles.end() ? role->second : sky ? "sky" : "other";
            // The sky faces and the village's still meshes read the nearest mip level; models and
            // effects blend two.
            EXPECT_EQ(draw.state.stageState(0, gfx::StageState::MipFilter),
                      sky || what == "map" ? gfx::TextureFilter::Point : gfx::TextureFilter::Linear)
                << what;
            const std::string step =
                what + (draw.state.renderState(RenderState::Lighting) != 0 ? " lit" : " unlit");
            // Neighbouring draws of one step are merged, so the six ghost layers count once. A
            // part that returns later, or changes its lighting midway, adds another entry and
            // fails the comparison.
            if (steps.empty() || steps.back() != step) {
                steps.push_back(step);
            }
        }
        // The ghost comes well after the map's opaque part, behind the models, smoke and eyes. A
        // skeleton that was not chosen would appear as an extra entry.
        const std::vector<std::string> expected = {
            "sky unlit",     "map unlit",   "crow lit",   "skeleton " + std::to_string(choice) + " lit",
            "pumpkin unlit", "smoke unlit", "eyes unlit", "ghost unlit",
            "fog unlit",     "sparks unlit"};
        EXPECT_EQ(steps, expected) << "skeleton " << choice;
    }
}

// The shake turns the view the frame is drawn through, and only that: the listener and the
// particles keep the camera's own direction.
TEST_F(OrderRig, TheShakeGoesIntoTheViewAloneNotTheListenerOrTheParticles) {
    addEffectPictures();
    // Looking north (+z) from the hut's side, slowly enough to stay on the track.
    archive_.add("Data\\Cam_Tracks.evd", scenefix::evd({scenefix::line({0, 0, 0}, {0, 0, 100}, 0.01f)}));
    std::vector<std::string> calls;
    auto library = std::make_unique<soundtest::FakeLibrary>(soundtest::FakeLibrary::Setup{}, &calls);
    // Taken before the move, which leaves the pointer empty; the fake itself lives on inside the
    // sound system and can still be read through this reference.
    soundtest::FakeLibrary& fake = *library;
    sound::SoundSystem system(std::move(library));
    // The sounds have a constant source of their own, apart from the scene's random numbers.
    sound::SceneSounds sounds([] { return 0.5f; });
    struct Silence final : sound::SoundSource {
        bool music(const std::uint8_t*&, std::uint32_t&) override { return false; }
        void openEffects() override {}
        bool extract(std::string_view, std::vector<std::uint8_t>& bytes) override {
            bytes.clear();
            return false;
        }
    } silence;
    sounds.startUp(system, {false, true, 100}, nullptr, silence, {});
    scene::SceneContext c = context();
    c.soundSystem = &system;
    c.sounds = &sounds;
    scene::NightScene& s = loadWith([] { return math::frand(); }, c);
    // One steady frame passes before the shake starts.
    frame(100.0f);

    scene::NightSceneSeam::shake(s, 850.0f, 30.0f);  // an explosion's
    const std::size_t before = record().draws.size();
    frame(100.0f);
    const scene::SceneCamera& cam = s.camera();
    // The 100 ms frame lets the shake decay by one scene unit before it is used, so the expected
    // offsets start from the decayed strength, not from 850.
    const scene::ShakeOffsets shake = scene::shakeOffsets(scene::decayShake(850.0f, 1.0f), 30.0f);
    // Without a visible shake the steady and shaken directions would nearly coincide and the
    // checks below could not tell them apart.
    ASSERT_GT(std::fabs(shake.yaw) + std::fabs(shake.pitch), 0.5f);
    // Turns yaw and pitch in degrees into a unit direction: yaw 0 points along +x, and yaw 90 with
    // pitch 0 gives (0, 0, 1), north.
    const auto ahead = [&](float yaw, float pitch) {
        const float y = math::toRadians(yaw);
        const float p = math::toRadians(pitch);
        return math::Vector3{math::fcos(p) * math::fcos(y), math::fsin(p), math::fcos(p) * math::fsin(y)};
    };
    const math::Vector3 shaken = ahead(cam.yaw + shake.yaw, cam.pitch + shake.pitch);
    const math::Vector3 steady = ahead(cam.yaw, cam.pitch);
    math::Matrix expectedView;
    math::lookAtMatrix(expectedView, cam.eye, math::add(cam.eye, shaken), math::Vector3{0, 1, 0});
    gfx::Matrix view;
    // The view is still on the device after the frame, so it can be compared entry by entry with
    // one built from the shaken angles.
    device_->getTransform(gfx::TransformType::View, view);
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(view.m[r][k], expectedView.m[r][k], 1e-4f) << "view " << r << k;
        }
    }
    // The listener must have the unshaken direction, or the sound would swing with every
    // explosion.
    EXPECT_NEAR(fake.listenerFront.x, steady.x, 1e-5f);
    EXPECT_NEAR(fake.listenerFront.y, steady.y, 1e-5f);
    EXPECT_NEAR(fake.listenerFront.z, steady.z, 1e-5f);

    const int smoke = textureId(s.effectSet().emitter(effects::Emitter::Smoke).texture());
    int quads = 0;
    for (std::size_t d = before; d < record().draws.size(); ++d) {
        const gfx::RecordedDraw& draw = record().draws[d];
        if (draw.textureIds[0] != smoke) {
            continue;
        }
        for (const math::Vector3& n : scenefix::quadNormals(draw)) {
            // A quad's normal may point towards the camera or away from it, so only the size of
            // the dot product counts; 1 means exactly parallel.
            const auto facing = [&](const math::Vector3& a) { return std::fabs(math::dot(n, a)); };
            // This bound allows about 0.08 degrees. A shake of 0.25 degrees each way turns the
            // direction by about 0.35 and would give roughly 0.99998, which fails.
            EXPECT_GT(facing(steady), 0.999999f);
            EXPECT_GT(facing(steady), facing(shaken));
            ++quads;
        }
    }
    // Guards against a frame without smoke, in which the loop would check nothing and still pass.
    EXPECT_GT(quads, 0);
}

}  // namespace
