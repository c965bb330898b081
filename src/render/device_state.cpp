/*
 * Sets up a device for drawing without a scene of its own, supplies the scene's projection matrix,
 * and tells whether the current blend only adds light. The base setup applies a constant table of
 * states and then that same projection.
 */
#include "render/device_state.hpp"

#include <array>
#include <cmath>

#include "render/state_row.hpp"
#include "world/world_layout.hpp"

namespace render {

using gfx::RenderState;
using gfx::StageState;

gfx::Matrix sceneProjection() {
    constexpr float kNear = world::kNearPlane;
    constexpr float kFar = world::kFarPlane;
    gfx::Matrix p;
    p.m[0][0] = 1.0f / std::tan(world::kFieldOfViewAcross / 2.0f);
    p.m[1][1] = 1.0f / std::tan(world::kFieldOfViewUp / 2.0f);
    // View depth z goes into w through m[2][3], so after the division depth is far / (far - near)
    // * (1 - near / z): 0 at the near plane, 1 at the far plane.
    p.m[2][2] = kFar / (kFar - kNear);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -kNear * kFar / (kFar - kNear);
    return p;
}

namespace {

constexpr auto kLinear = gfx::TextureFilter::Linear;

// Filtered, untextured-white friendly, lighting off, depth on, no culling.
constexpr std::array kBaseDefaults{
    set(0, StageState::MinFilter, kLinear),
    set(0, StageState::MagFilter, kLinear),
    set(0, StageState::MipFilter, kLinear),
    set(1, StageState::MinFilter, kLinear),
    set(1, StageState::MagFilter, kLinear),
    set(1, StageState::MipFilter, kLinear),
    set(0, StageState::ColorArg2, gfx::TextureArg::Diffuse),
    set(0, StageState::AlphaOp, gfx::TextureOp::Modulate),
    set(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse),
    set(RenderState::ZEnable, gfx::ZBuffer::True),
    set(RenderState::CullMode, gfx::Cull::None),
    set(RenderState::Lighting, 0),
};

}  // namespace

void applyBaseDeviceState(gfx::Device& d) {
    applyStates(d, kBaseDefaults);
    d.setTransform(gfx::TransformType::Projection, sceneProjection());
}

bool blendAddsLight(gfx::Device& device) {
    std::uint32_t blending = 0;
    std::uint32_t destination = 0;
    device.getRenderState(gfx::RenderState::AlphaBlendEnable, blending);
    device.getRenderState(gfx::RenderState::DestBlend, destination);
    // Both are needed, since the destination factor has no effect while blending is off. The
    // source factor is not asked: it only scales the light being added.
    return blending != 0 && destination == gfx::Blend::One;
}

}  // namespace render
