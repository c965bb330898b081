/*
 * Draws each eye pair as one textured quad, between a switch to cut-out states and a switch to the
 * additive states left for later effects. Positions come from the last placing and the picture
 * from the frame that update chose, so nothing is animated here.
 */
#include "effects/eye_ring.hpp"
#include "render/vertex_kinds.hpp"

namespace effects {

namespace {

using gfx::RenderState;
using gfx::StageState;

constexpr std::uint32_t kEyeCorners = 4;

void setCutOutStates(gfx::Device& d) {
    d.setTextureStageState(0, StageState::ColorOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, StageState::ColorArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(0, StageState::ColorArg2, gfx::TextureArg::Diffuse);
    d.setTextureStageState(0, StageState::AlphaOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, StageState::AlphaArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse);
    // Without culling a quad shows from both sides, whichever way its place on the ring turns it.
    d.setRenderState(RenderState::CullMode, gfx::Cull::None);
    d.setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.setRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    d.setRenderState(RenderState::AlphaTestEnable, 1);
    // Only the switch and the reference are set; the comparison function stays as the device holds
    // it.
    d.setRenderState(RenderState::AlphaRef, kEyeAlphaReference);
}

void setAdditiveStates(gfx::Device& d) {
    d.setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.setRenderState(RenderState::DestBlend, gfx::Blend::One);
    d.setRenderState(RenderState::CullMode, gfx::Cull::Ccw);
    d.setRenderState(RenderState::AlphaTestEnable, 0);
}

}  // namespace

void EyeRing::draw(const Renderer& renderer) {
    setCutOutStates(renderer.device);
    for (const EyePair& p : pairs_) {
        auto* v = static_cast<render::LitVertex*>(renderer.pool.lockVertices(p.vertexBuffer));
        if (v == nullptr) {
            continue;  // a pair without a buffer has nothing to show
        }
        for (std::uint32_t i = 0; i < kEyeCorners; ++i) {
            // Only the colour is rewritten, so the lock has to hand back the positions stored when
            // the pair was placed.
            v[i].colour = 0xFFFFFFFFu;
        }
        renderer.pool.unlockVertices(p.vertexBuffer);
        renderer.pool.bindVertices(0, p.vertexBuffer);
        renderer.textures.apply(0, frameTexture(static_cast<std::size_t>(p.frame)));
        // The 2 counts triangles: a strip of four corners makes two.
        renderer.device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    }
    setAdditiveStates(renderer.device);
}

}  // namespace effects
