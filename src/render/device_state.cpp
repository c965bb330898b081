#include "render/device_state.hpp"

#include <cmath>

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
    p.m[2][2] = kFar / (kFar - kNear);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -kNear * kFar / (kFar - kNear);
    return p;
}

void applyBaseDeviceState(gfx::Device& d) {
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        d.setTextureStageState(stage, StageState::MinFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::MagFilter, gfx::TextureFilter::Linear);
        d.setTextureStageState(stage, StageState::MipFilter, gfx::TextureFilter::Linear);
    }
    d.setTextureStageState(0, StageState::ColorArg2, gfx::TextureArg::Diffuse);
    d.setTextureStageState(0, StageState::AlphaOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse);
    d.setRenderState(RenderState::ZEnable, gfx::ZBuffer::True);
    d.setRenderState(RenderState::CullMode, gfx::Cull::None);
    d.setRenderState(RenderState::Lighting, 0);
    d.setTransform(gfx::TransformType::Projection, sceneProjection());
}

}  // namespace render
