/*
 * Paints a frame of the scene by walking a fixed table of steps, where a row sets device states
 * and may then call one member that draws. States set by a row stay in force until a later row or
 * draw changes them, so the order of the rows is part of the result. The view matrix and the
 * frustum are not set here: they are what frameMove left behind. drawFrame paints the live
 * picture, and renderTransitionSnapshot runs the same steps into the transition's capture.
 */
#include "effects/renderer.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/night_scene.hpp"
#include "scene/scene_draw_states.hpp"

namespace scene {

namespace {

constexpr gfx::Color kOpaqueBlack = 0xFF000000;

}  // namespace

// Dereferences the context's pool and textures, so both callers test them for null first.
void NightScene::sceneDraw(gfx::Device& d) {
    const effects::Renderer r{d, *context_.pool, *context_.textures};
    // The frame from the clear on: each step's states, then what it draws.
    static constexpr DrawStep kSteps[] = {
        {{}, &NightScene::clearTargets},
        {draw_states::kSky, &NightScene::drawSky},
        {draw_states::kOpaqueScene, nullptr},
        {draw_states::kLightMapStage, nullptr},
        {draw_states::kLit, &NightScene::drawFarFlyers},
        {{}, &NightScene::clearDepth},
        {draw_states::kOpaqueScene, nullptr},
        {draw_states::kLightMapStage, nullptr},
        {draw_states::kLitNearestMip, &NightScene::drawOpaqueMap},
        {draw_states::kLitBlendedMips, &NightScene::drawCreatures},
        {draw_states::kUnlit, &NightScene::drawPumpkin},
        {draw_states::kEffects, nullptr},
        {draw_states::kSmoke, &NightScene::drawSmoke},
        {draw_states::kSmokeDone, nullptr},
        {{}, &NightScene::drawEyes},
        {{}, &NightScene::drawTransparentMap},
        {draw_states::kBlendedEffects, &NightScene::drawBlendedEffects},
        {draw_states::kOverlayHandover, nullptr},
    };
    for (const DrawStep& step : kSteps) {
        render::applyStates(d, step.states);
        if (step.draw != nullptr) {
            (this->*step.draw)(r);
        }
    }
}

void NightScene::clearTargets(const effects::Renderer& r) {
    r.device.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kOpaqueBlack, 1.0f, 0);
}

void NightScene::drawSky(const effects::Renderer& r) {
    sky.draw(r, 0);
}

// Flyers beyond the far plane, behind everything the depth clear after them lets the village draw.
void NightScene::drawFarFlyers(const effects::Renderer& r) {
    map.draw(r, frustum, SceneMap::kFarPass);
}

void NightScene::clearDepth(const effects::Renderer& r) {
    // With the depth flag alone the colours already painted stay, while the depth of the far
    // flyers, brought in just short of the far plane, no longer hides village parts behind it.
    r.device.clear(gfx::ClearFlags::ZBuffer, kOpaqueBlack, 1.0f, 0);
}

void NightScene::drawOpaqueMap(const effects::Renderer& r) {
    map.draw(r, frustum, SceneMap::kOpaquePass);
}

void NightScene::drawCreatures(const effects::Renderer& r) {
    crow.draw(r, frustum);
    // A choice outside 0 to kSkeletons - 1, such as -1, draws no skeleton.
    if (skeletonChoice >= 0 && skeletonChoice < kSkeletons) {
        skeletons[static_cast<std::size_t>(skeletonChoice)].draw(r, frustum);
    }
}

void NightScene::drawPumpkin(const effects::Renderer& r) {
    pumpkin.draw(r, frustum);
}

void NightScene::drawSmoke(const effects::Renderer& r) {
    // The angles are those setView stored, without the explosion's shake.
    effects.drawSmoke(viewYaw_, viewPitch_, r, effectsLayer, halfSizeEffectsAbove_);
}

void NightScene::drawEyes(const effects::Renderer& r) {
    eyes.draw(r);
}

void NightScene::drawTransparentMap(const effects::Renderer& r) {
    map.draw(r, frustum, SceneMap::kTransparentPass);
}

void NightScene::drawBlendedEffects(const effects::Renderer& r) {
    effects.drawFogFireAndSparks(viewYaw_, viewPitch_, r, effectsLayer, halfSizeEffectsAbove_);
}

// Opens and closes no device scene itself, unlike the snapshot below. The transition comes last,
// over the finished picture, and is skipped while its alpha is zero.
void NightScene::drawFrame(gfx::Device& d) {
    if (context_.pool == nullptr || context_.textures == nullptr) {
        return;
    }
    sceneDraw(d);
    if (transition.alpha != 0.0f) {
        transition.draw(effects::Renderer{d, *context_.pool, *context_.textures});
    }
}

void NightScene::renderTransitionSnapshot() {
    // Without a snapshot picture the cut is a hard one.
    if (device_ == nullptr || context_.pool == nullptr || context_.textures == nullptr) {
        return;
    }
    gfx::Device& d = *device_;
    d.beginScene();
    // A capture that cannot begin skips the drawing and the start, but endScene still closes the
    // scene opened above.
    if (transition.beginCapture(d)) {
        d.setVertexShader(render::kLitVertexFormat);
        d.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kOpaqueBlack, 1.0f, 0);
        sceneDraw(d);
        transition.endCapture(d);
        transition.start();
    }
    d.endScene();
}

}  // namespace scene
