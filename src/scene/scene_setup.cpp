#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "math/random.hpp"
#include "scene/emp_format.hpp"
#include "scene/evd_format.hpp"
#include "scene/night_scene.hpp"
#include "sound/scene_sounds.hpp"
#include "world/world_layout.hpp"

namespace scene {

namespace {

// How the scene places one of its own models.
struct Placement {
    std::string_view mesh;
    std::optional<std::uint32_t> alphaReference;
    float height;
    math::Matrix rotation;
    world::Point at;
    std::initializer_list<std::string_view> animations;
};

void loadPlaced(model::Model& m, SceneContext& context, const Placement& p) {
    std::vector<std::uint8_t> bytes;
    if (context.pool != nullptr && context.extract(p.mesh, bytes) &&
        gfx::succeeded(m.loadModel(p.mesh, bytes, *context.pool)) && context.textures != nullptr) {
        m.loadModelTextures(*context.textures, context.archive);
    }
    if (p.alphaReference) {
        m.alphaReference = *p.alphaReference;
    }
    m.fitSizeY(p.height);
    m.setRotation(p.rotation);
    m.setPosition(p.at.x, p.at.y, p.at.z);
    for (std::string_view path : p.animations) {
        if (context.extract(path, bytes)) {
            m.loadAnimation(path, bytes);
        }
    }
}

math::Matrix pumpkinTurn() {
    math::Matrix r = math::identity();
    r.m[0][0] = 0.999862f;
    r.m[0][2] = 0.0165798f;
    r.m[2][0] = -0.0165798f;
    r.m[2][2] = 0.999862f;
    return r;
}

constexpr std::uint32_t kCreatureAlphaReference = 150;
constexpr const char* kSkeletonMeshes[NightScene::kSkeletons] = {"Meshes/Skel1.emd", "Meshes/Skel2.emd",
                                                                 "Meshes/Skel3.emd", "Meshes/Skel4.emd"};

}  // namespace

AnimationSchedule::CrowCalls NightScene::crowCalls() const {
    if (context_.sounds == nullptr) {
        return {};
    }
    const sound::SceneSoundIds& ids = context_.sounds->ids();
    return {ids.crowVocal, ids.crowSp1, ids.crowSp2};
}

void NightScene::loadCreatures() {
    loadPlaced(crow, context_,
               {"Meshes/Crow.emd",
                kCreatureAlphaReference,
                world::kCrowHeight,
                math::identity(),
                world::kCrowCentre,
                {"Meshes/Crow1.esa", "Meshes/Crow2.esa", "Meshes/Crow3_1.esa", "Meshes/Crow3_2.esa",
                 "Meshes/Crow4.esa", "Meshes/Crow5.esa"}});
    crow.selectAnimation(1);
    crowSchedule.buildCrow(crowCalls(), context_.random);
    for (int i = 0; i < kSkeletons; ++i) {
        loadPlaced(skeletons[static_cast<std::size_t>(i)], context_,
                   {kSkeletonMeshes[i],
                    std::nullopt,
                    world::kSkeletonHeights[i],
                    math::identity(),
                    world::kSkeletonCentres[i],
                    {}});
    }
    loadPlaced(pumpkin, context_,
               {"Meshes/Pumkin.emd",
                kCreatureAlphaReference,
                world::kPumpkinHeight,
                pumpkinTurn(),
                world::kPumpkinCentre,
                {"Meshes/Pumkin1.esa", "Meshes/Pumkin2.esa", "Meshes/Pumkin3.esa", "Meshes/Pumkin4.esa"}});
    pumpkinSchedule.buildPumpkin(context_.random);
}

void NightScene::loadSky() {
    if (context_.pool != nullptr) {
        sky.create(*context_.pool);
    }
    sky.setSetCount(1);
    for (int slot = 0; slot < SkyBox::kFaces; ++slot) {
        sky.setFacePath(slot, slot < 2 ? "Texture/SkyBox/Sky.jpg" : "Texture/SkyBox/Background03.jpg");
    }
    sky.setBrightness(255);
    sky.loadTextures(context_);
}

void NightScene::restoreDeviceObjects(gfx::Device& device) {
    device_ = &device;
    if (context_.pool == nullptr) {
        return;
    }
    gfx::Format format = gfx::Format::X8R8G8B8;
    gfx::SurfacePtr target;
    if (gfx::succeeded(device.getRenderTarget(target)) && target != nullptr) {
        gfx::SurfaceDesc desc;
        target->getDesc(desc);
        format = desc.format;
    }
    transition.create(device, *context_.pool, format);
}

int NightScene::loadScene(gfx::Device& device, SceneContext& context, std::uint32_t seed) {
    math::srand(seed);
    context_ = context;
    if (!context_.random) {
        context_.random = [] { return math::frand(); };
    }
    effects.useRandom(effects::RandomSource(context_.random));
    eyes.useRandom(effects::RandomSource(context_.random));
    loadCreatures();
    if (context_.pool != nullptr) {
        eyes.createBuffers(*context_.pool);
        eyes.placeAll();
        effects.setUp(*context_.pool);
    }
    loadSky();
    restoreDeviceObjects(device);
    transition.direction = ShotTransition::kFadingOut;
    transition.fadeRate = 30.0f;
    transition.alpha = 0.0f;
    loadTracksAndMap();
    return 0;
}

void NightScene::soundsLoaded() {
    crowSchedule.buildCrow(crowCalls(), context_.random);
}

}  // namespace scene
