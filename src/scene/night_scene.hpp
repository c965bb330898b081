#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/effect_set.hpp"
#include "effects/eye_ring.hpp"
#include "math/frustum.hpp"
#include "model/model.hpp"
#include "platform/gfx/device.hpp"
#include "render/half_size_layer.hpp"
#include "render/state_row.hpp"
#include "scene/animation_schedule.hpp"
#include "scene/camera_track_set.hpp"
#include "scene/creatures.hpp"
#include "scene/effect_spawn_timers.hpp"
#include "scene/scene_camera.hpp"
#include "scene/scene_context.hpp"
#include "scene/scene_creature.hpp"
#include "scene/scene_map.hpp"
#include "scene/scene_object.hpp"
#include "scene/shot_host.hpp"
#include "scene/shot_sequencer.hpp"
#include "scene/shot_transition.hpp"
#include "scene/sky_box.hpp"

namespace scene {

// The whole night scene: everything it shows, set up once from the scene archive, advanced and
// drawn once per frame.
class NightScene : public ShotHost {
  public:
    static constexpr int kSkeletons = 4;

    // Builds every object from the context's archive, seeding the generator first. Always 0.
    int loadScene(gfx::Device& device, SceneContext& context, std::uint32_t seed);
    // Starts unpacking and parsing the scene's meshes on a thread of their own, in the order
    // loadScene reads them, which then takes them as they come (loadScene starts it itself when
    // it has not been). Draws nothing of the random sequence and changes nothing of the scene.
    void readAhead(SceneContext& context);
    // Plays only this camera track, over and over; before loadScene.
    void playOnlyTrack(int track) { shots.playOnlyTrack(track); }
    const SceneCamera& camera() const { return shots.camera(); }
    // After a device reset: the snapshot lives in device memory and is made again.
    void restoreDeviceObjects(gfx::Device& device);
    // Lets go of everything the scene holds of the device, before the device goes.
    void releaseDeviceObjects();
    // Rebuilds the crow's schedule with the sound ids that now exist.
    void soundsLoaded();

    void frameMove(gfx::Device& device, float elapsedMs);
    // The scene and, while a cut fades, the snapshot over it. Between beginScene and endScene.
    void drawFrame(gfx::Device& device);
    // The scene alone, from the clear on.
    void sceneDraw(gfx::Device& device);

    // ShotHost.
    void renderTransitionSnapshot() override;
    void setSkeletonChoice(int choice) override { skeletonChoice = choice; }
    int mapObjectCount() const override { return map.objectCount(); }
    bool isMapShot(int object) const override;
    TrackFollower* mapFollower(int object) override;
    int mapStartSegment(int object) const override;
    bool mapShotActive(int object) const override;
    void setMapShotActive(int object, bool active) override;

    // Sets the effects' and the eye ring's pictures up from the archive.
    void loadEffectTextures(render::TextureManager& textures, media::ResourceView& archive);

    // What the scene shows and where its clocks stand, to read.
    const model::Model& crowModel() const { return crow.model(); }
    const model::Model& skeletonModel(int index) const {
        return skeletons[static_cast<std::size_t>(index)].model();
    }
    const model::Model& pumpkinModel() const { return pumpkin.model(); }
    const effects::EyeRing& eyeRing() const { return eyes; }
    const effects::EffectSet& effectSet() const { return effects; }
    const SkyBox& skyBox() const { return sky; }
    const ShotTransition& shotTransition() const { return transition; }
    const CameraTrackSet& trackSet() const { return tracks; }
    const SceneMap& sceneMap() const { return map; }
    const ShotSequencer& shotSequencer() const { return shots; }
    const AnimationSchedule& crowClips() const { return crow.schedule(); }
    const AnimationSchedule& pumpkinClips() const { return pumpkin.schedule(); }
    float shakeNow() const { return shakeAmount; }
    float timeToExplosion() const { return explosionTimer; }
    float timeToSkullFire() const { return spawns.timeToSkullFire(); }
    float timeToSmoke() const { return spawns.timeToSmoke(); }
    float timeToFog() const { return spawns.timeToFog(); }
    int chosenSkeleton() const { return skeletonChoice; }
    std::uint32_t explosionCount() const { return explosions; }  // for the offscreen runs' counts

  private:
    // The tests' way in: the few writes they make to stage a frame.
    friend struct NightSceneSeam;

    // The meshes read ahead for loadScene.
    MeshReadAhead meshes_;
    // The scene's sound: silent until a load gives it the context's.
    std::unique_ptr<SceneSound> sound_ = std::make_unique<SceneSound>();

    // The objects of the scene.
    SceneCreature crow{creatures::kCrow, sound_};
    std::array<SceneCreature, kSkeletons> skeletons{{{creatures::kSkeletons[0], sound_},
                                                     {creatures::kSkeletons[1], sound_},
                                                     {creatures::kSkeletons[2], sound_},
                                                     {creatures::kSkeletons[3], sound_}}};
    SceneCreature pumpkin{creatures::kPumpkin, sound_};
    effects::EyeRing eyes;
    effects::EffectSet effects;
    SkyBox sky;
    ShotTransition transition;
    // The smoke, the fog, the skull fire and the sparks only add light: where the ones that can would shade
    // more pixels than this many viewports, they are drawn at half size and added over (adding
    // the layer back costs about a screen's worth of pixels of its own).
    render::HalfSizeLayer effectsLayer;
    double halfSizeEffectsAbove_ = 1.5;
    CameraTrackSet tracks;
    SceneMap map;
    EffectSpawnTimers spawns{effects, map};
    ShotSequencer shots{tracks, *this, [this] { return context_.frand(); }};

    // State between frames.
    float shakeAmount = 0.0f;
    float shakeDirection = 40.0f;
    float explosionTimer = 110.0f;
    int skeletonChoice = 0;
    math::Frustum frustum;
    std::uint32_t explosions = 0;  // how many have fired, for the offscreen runs' counts

    // One step of the scene draw: the states it sets, then what it draws (nothing for a step that
    // only sets states).
    struct DrawStep {
        render::StateRow states;
        void (NightScene::*draw)(const effects::Renderer&);
    };
    void clearTargets(const effects::Renderer& r);
    void drawSky(const effects::Renderer& r);
    void drawFarFlyers(const effects::Renderer& r);
    void clearDepth(const effects::Renderer& r);
    void drawOpaqueMap(const effects::Renderer& r);
    void drawCreatures(const effects::Renderer& r);
    void drawPumpkin(const effects::Renderer& r);
    void drawSmoke(const effects::Renderer& r);
    void drawEyes(const effects::Renderer& r);
    void drawTransparentMap(const effects::Renderer& r);
    void drawBlendedEffects(const effects::Renderer& r);

    void loadCreatures();
    // The part of the context the effects below the scene are given.
    effects::EffectsContext effectsContext() const;
    void loadTracksAndMap();
    void shakeCamera(float step);
    void explosionCheck(float step);
    void setView(gfx::Device& device);
    void soundFollowsCamera();
    void placeFollowers();

    SceneContext context_;
    gfx::Device* device_ = nullptr;
    float shakeYaw_ = 0.0f;
    float shakePitch_ = 0.0f;
    // The camera's angles when the device's view was last set. The particles face that view: a cut
    // renders its snapshot through the last frame's view after the camera has moved on to the
    // next shot.
    float viewYaw_ = 0.0f;
    float viewPitch_ = 0.0f;
};

static_assert(SceneObject<SceneCreature, SceneContext>);
static_assert(SceneObject<EffectSpawnTimers, SceneContext>);
static_assert(SceneObject<SkyBox, SceneContext>);
static_assert(SceneObject<SceneMap, SceneContext>);
static_assert(SceneObject<ShotTransition, SceneContext>);
static_assert(SceneObject<effects::EyeRing, const effects::EffectsContext>);
static_assert(SceneObject<effects::EffectSet, const effects::EffectsContext>);

}  // namespace scene
