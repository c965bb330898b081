/*
 * Draws one frame of the scene back to front in kind: sky, solid models, smoke, eyes, ghosts, then
 * fog, fire and sparks. The same sceneDraw serves the normal frame and the snapshot that the shot
 * transition fades out over the next shot. It culls with the frustum and turns the particles by
 * the view angles that frameMove stored, so frameMove has to run first. Render states carry over
 * from one step to the next, so moving a step also means checking which states it inherits.
 */
#include "effects/renderer.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/night_scene.hpp"

namespace scene {

using gfx::RenderState;
using gfx::StageState;

namespace {

constexpr gfx::Color kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kAmbientGrey = 0xFF7D7D7D;

}  // namespace

void NightScene::sceneDraw(gfx::Device& d) {
    render::BufferPool& pool = *context_.pool;
    render::TextureManager& textures = *context_.textures;
    const effects::Renderer renderer{d, pool, textures};
    d.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kOpaqueBlack, 1.0f, 0);

    d.setRenderState(RenderState::AlphaBlendEnable, 0);
    // With the depth test off the sky writes no depth either, so whatever is drawn later covers
    // it, however near the sky box is.
    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::False);
    sky.draw(d, pool, textures, 0);

    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
    d.setRenderState(RenderState::ZWriteEnable, 1);
    d.setRenderState(RenderState::AlphaBlendEnable, 0);
    d.setRenderState(RenderState::Ambient, kAmbientGrey);
    d.setRenderState(RenderState::Lighting, 0);
    d.setRenderState(RenderState::FogEnable, 0);
    // Stage 1 lays a model's light map over its colour.
    d.setTextureStageState(1, StageState::TexCoordIndex, 1);
    d.setTextureStageState(1, StageState::ColorOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(1, StageState::ColorArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(1, StageState::ColorArg2, gfx::TextureArg::Current);

    // The map's opaque pass expects lighting on: it switches it off only around plain objects and
    // leaves it on for skulls.
    d.setRenderState(RenderState::Lighting, 1);
    map.draw(d, pool, textures, frustum, SceneMap::kOpaquePass);

    d.setRenderState(RenderState::Lighting, 1);
    crow.drawModel(d, frustum);
    // A choice outside 0 to kSkeletons - 1 is allowed and means that no skeleton is shown.
    if (skeletonChoice >= 0 && skeletonChoice < kSkeletons) {
        skeletons[static_cast<std::size_t>(skeletonChoice)].drawModel(d, frustum);
    }
    d.setRenderState(RenderState::Lighting, 0);
    pumpkin.drawModel(d, frustum);

    d.setRenderState(RenderState::AlphaTestEnable, 0);
    d.setRenderState(RenderState::AlphaBlendEnable, 0);
    d.setRenderState(RenderState::DestBlend, gfx::Blend::One);
    d.setRenderState(RenderState::CullMode, gfx::Cull::Ccw);
    d.setRenderState(RenderState::Lighting, 0);
    d.setVertexShader(render::kLitVertexFormat);

    d.setRenderState(RenderState::AlphaBlendEnable, 1);
    // Smoke is still tested against the solid models but writes no depth, so one puff cannot cut a
    // hole in another behind it.
    d.setRenderState(RenderState::ZWriteEnable, 0);
    effects.drawSmoke(viewYaw_, viewPitch_, renderer);
    d.setRenderState(RenderState::ZWriteEnable, 1);
    d.setRenderState(RenderState::AlphaBlendEnable, 0);

    eyes.draw(renderer);
    map.draw(d, pool, textures, frustum, SceneMap::kTransparentPass);

    d.setRenderState(RenderState::AlphaBlendEnable, 1);
    d.setRenderState(RenderState::ZWriteEnable, 0);
    d.setRenderState(RenderState::Lighting, 0);
    effects.drawFogFireAndSparks(viewYaw_, viewPitch_, renderer);

    // What the overlays after the scene expect.
    d.setRenderState(RenderState::ZWriteEnable, 1);
    d.setRenderState(RenderState::AlphaBlendEnable, 1);
    // A ghost in the transparent pass leaves DestBlend at InvSrcAlpha, so the additive One has to
    // be put back here.
    d.setRenderState(RenderState::DestBlend, gfx::Blend::One);
    d.setRenderState(RenderState::AlphaTestEnable, 0);
    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::False);
    d.setRenderState(RenderState::Lighting, 0);
    d.setVertexShader(render::kLitVertexFormat);
}

// Opens no scene on the device itself, so the caller must already be between beginScene and
// endScene.
void NightScene::drawFrame(gfx::Device& d) {
    if (context_.pool == nullptr || context_.textures == nullptr) {
        return;
    }
    sceneDraw(d);
    if (transition.alpha != 0.0f) {
        transition.draw(d, *context_.pool);
    }
}

void NightScene::renderTransitionSnapshot() {
    // Without a snapshot picture the cut is a hard one.
    if (device_ == nullptr || context_.pool == nullptr || context_.textures == nullptr) {
        return;
    }
    gfx::Device& d = *device_;
    // This method opens and closes its own scene, so it must not be called inside another one. The
    // early return above comes before beginScene to keep the pair balanced.
    d.beginScene();
    if (transition.beginCapture(d)) {
        d.setVertexShader(render::kLitVertexFormat);
        d.clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kOpaqueBlack, 1.0f, 0);
        sceneDraw(d);
        transition.endCapture(d);
        // The fade starts only after the capture has ended; if beginCapture fails, neither happens
        // and the transition keeps its old state.
        transition.start();
    }
    d.endScene();
}

}  // namespace scene
