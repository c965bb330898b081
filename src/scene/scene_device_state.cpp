#include "scene/scene_device_state.hpp"

#include "render/device_state.hpp"
#include "world/world_layout.hpp"

namespace scene {

using gfx::RenderState;
using gfx::StageState;

void applySceneDeviceState(gfx::Device& d) {
    d.setTextureStageState(1, StageState::TexCoordIndex, 0);

    d.setRenderState(RenderState::FogStart, gfx::floatBits(0.0f));
    d.setRenderState(RenderState::FogEnd, gfx::floatBits(2200.0f));
    d.setRenderState(RenderState::FogVertexMode, gfx::FogMode::None);
    d.setRenderState(RenderState::FogTableMode, gfx::FogMode::Linear);
    d.setRenderState(RenderState::FogColor, 0xFFA0A0A0);

    d.setTextureStageState(0, StageState::ColorOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, StageState::ColorArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(0, StageState::ColorArg2, gfx::TextureArg::Diffuse);
    d.setTextureStageState(0, StageState::AlphaOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, StageState::AlphaArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse);

    d.setTextureStageState(1, StageState::ColorOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(1, StageState::ColorArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(1, StageState::ColorArg2, gfx::TextureArg::Current);
    d.setTextureStageState(1, StageState::AlphaOp, gfx::TextureOp::Disable);

    d.setRenderState(RenderState::AlphaRef, 48);
    d.setRenderState(RenderState::AlphaFunc, gfx::Cmp::GreaterEqual);

    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        d.setTextureStageState(stage, StageState::MinFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::MipFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::MagFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::AddressU, gfx::TextureAddress::Wrap);
        d.setTextureStageState(stage, StageState::AddressV, gfx::TextureAddress::Wrap);
    }

    d.setRenderState(RenderState::DitherEnable, 1);
    d.setRenderState(RenderState::NormalizeNormals, 1);
    d.setRenderState(RenderState::ShadeMode, gfx::ShadeMode::Gouraud);
    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
    d.setRenderState(RenderState::Lighting, 0);

    gfx::Material material;
    material.diffuse = {0.95f, 0.95f, 0.95f, 1.0f};
    material.ambient = {0.45f, 0.45f, 0.45f, 1.0f};
    material.specular = {0.8f, 0.8f, 0.8f, 1.0f};
    material.power = 25.0f;
    d.setMaterial(material);

    gfx::Light moon;
    moon.type = gfx::LightType::Directional;
    moon.diffuse = {0.65f, 0.65f, 0.75f, 0.0f};
    moon.specular = {0.95f, 0.95f, 0.95f, 0.0f};
    moon.ambient = {0.45f, 0.45f, 0.55f, 0.0f};
    moon.direction = {world::kMoonlightDirection.x, world::kMoonlightDirection.y,
                      world::kMoonlightDirection.z};
    d.setLight(0, moon);
    d.lightEnable(0, true);
    d.setRenderState(RenderState::Lighting, 1);

    d.setTransform(gfx::TransformType::World, gfx::Matrix::identity());
    d.setTransform(gfx::TransformType::Projection, render::sceneProjection());

    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        d.setTextureStageState(stage, StageState::MinFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::MagFilter, gfx::TextureFilter::Linear);
    }

    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::False);
    d.setRenderState(RenderState::CullMode, gfx::Cull::None);
    d.setRenderState(RenderState::Lighting, 0);
}

}  // namespace scene
