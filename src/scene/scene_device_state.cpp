/*
 * Brings a device to the state the scene keeps between frames: texture stages, material, one
 * directional light, transforms and filters. The tables are applied in a fixed order and later
 * ones overwrite earlier ones: lighting goes off, on and off again, and the depth test is on in
 * the defaults but off at the end. Code that draws lit or depth-tested geometry has to switch
 * those on itself.
 */
#include "scene/scene_device_state.hpp"

#include <array>

#include "render/device_state.hpp"
#include "render/state_row.hpp"
#include "world/world_layout.hpp"

namespace scene {

using gfx::RenderState;
using gfx::StageState;

namespace {

using render::set;

constexpr auto kLinear = gfx::TextureFilter::Linear;
constexpr auto kWrap = gfx::TextureAddress::Wrap;

// Fog parameters (the scene draws with fog off), the stages' operations, the alpha test, the two
// stages' filters and addressing, and the remaining defaults.
constexpr std::array kSceneDefaults{
    set(1, StageState::TexCoordIndex, 0),
    set(RenderState::FogStart, gfx::floatBits(0.0f)),
    set(RenderState::FogEnd, gfx::floatBits(2200.0f)),
    set(RenderState::FogVertexMode, gfx::FogMode::None),
    set(RenderState::FogTableMode, gfx::FogMode::Linear),
    set(RenderState::FogColor, 0xFFA0A0A0),
    set(0, StageState::ColorOp, gfx::TextureOp::Modulate),
    set(0, StageState::ColorArg1, gfx::TextureArg::Texture),
    set(0, StageState::ColorArg2, gfx::TextureArg::Diffuse),
    set(0, StageState::AlphaOp, gfx::TextureOp::Modulate),
    set(0, StageState::AlphaArg1, gfx::TextureArg::Texture),
    set(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse),
    set(1, StageState::ColorOp, gfx::TextureOp::Modulate),
    set(1, StageState::ColorArg1, gfx::TextureArg::Texture),
    set(1, StageState::ColorArg2, gfx::TextureArg::Current),
    set(1, StageState::AlphaOp, gfx::TextureOp::Disable),
    set(RenderState::AlphaRef, 48),
    set(RenderState::AlphaFunc, gfx::Cmp::GreaterEqual),
    set(0, StageState::MinFilter, kLinear),
    set(0, StageState::MipFilter, kLinear),
    set(0, StageState::MagFilter, kLinear),
    set(0, StageState::AddressU, kWrap),
    set(0, StageState::AddressV, kWrap),
    set(1, StageState::MinFilter, kLinear),
    set(1, StageState::MipFilter, kLinear),
    set(1, StageState::MagFilter, kLinear),
    set(1, StageState::AddressU, kWrap),
    set(1, StageState::AddressV, kWrap),
    set(RenderState::DitherEnable, 1),
    set(RenderState::NormalizeNormals, 1),
    set(RenderState::ShadeMode, gfx::ShadeMode::Gouraud),
    set(RenderState::ZEnable, gfx::ZBuffer::True),
    set(RenderState::Lighting, 0),
};

constexpr std::array kLit{set(RenderState::Lighting, 1)};

// Every stage the models may use filters linearly.
constexpr std::array kStageFilters{
    set(0, StageState::MinFilter, kLinear), set(0, StageState::MagFilter, kLinear),
    set(1, StageState::MinFilter, kLinear), set(1, StageState::MagFilter, kLinear),
    set(2, StageState::MinFilter, kLinear), set(2, StageState::MagFilter, kLinear),
    set(3, StageState::MinFilter, kLinear), set(3, StageState::MagFilter, kLinear),
};

// Between frames: no depth test, no culling, unlit.
constexpr std::array kIdle{set(RenderState::ZEnable, gfx::ZBuffer::False),
                           set(RenderState::CullMode, gfx::Cull::None), set(RenderState::Lighting, 0)};

}  // namespace

void applySceneDeviceState(gfx::Device& d) {
    // The alpha reference and comparison in this table let alpha 48 pass and stop 47 wherever the
    // alpha test is on; the table does not switch the test itself.
    render::applyStates(d, kSceneDefaults);

    // Fixed-function lighting multiplies material and light colours channel by channel: full
    // diffuse light gives red 0.95 * 0.65 = 0.6175 and blue 0.95 * 0.75 = 0.7125, so lit faces
    // lean towards blue.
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
    // The light's ambient part also reaches faces turned away from it, adding 0.45 * 0.45 = 0.2025
    // in red and 0.45 * 0.55 = 0.2475 in blue.
    moon.ambient = {0.45f, 0.45f, 0.55f, 0.0f};
    moon.direction = {world::kMoonlightDirection.x, world::kMoonlightDirection.y,
                      world::kMoonlightDirection.z};
    // Setting a light does not switch it on, so the same slot, 0, is enabled in the next call; the
    // two indices must stay equal.
    d.setLight(0, moon);
    d.lightEnable(0, true);
    render::applyStates(d, kLit);

    d.setTransform(gfx::TransformType::World, gfx::Matrix::identity());
    d.setTransform(gfx::TransformType::Projection, render::sceneProjection());
    // Stages 0 and 1 already filter linearly from the defaults. This adds stages 2 and 3, whose
    // mip filter and addressing are left as they were.
    render::applyStates(d, kStageFilters);
    render::applyStates(d, kIdle);
}

}  // namespace scene
