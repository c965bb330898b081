/*
 * Draws pairs of eyes as flat textured pictures, each pair a four-vertex strip in a vertex buffer
 * of its own. One set of device states is applied ahead of the loop and another after it, so the
 * pairs share them. Inside the loop only the vertex colours are written, so the corners' positions
 * and texture coordinates must already be in the buffer when draw runs.
 */
#include <array>

#include "effects/eye_ring.hpp"
#include "render/state_row.hpp"
#include "render/vertex_kinds.hpp"

namespace effects {

namespace {

using gfx::RenderState;
using gfx::StageState;
using render::set;

constexpr std::uint32_t kEyeCorners = 4;

// Cut out with the alpha test, unblended, from both sides.
constexpr std::array kCutOutStates{set(0, StageState::ColorOp, gfx::TextureOp::Modulate),
                                   set(0, StageState::ColorArg1, gfx::TextureArg::Texture),
                                   set(0, StageState::ColorArg2, gfx::TextureArg::Diffuse),
                                   set(0, StageState::AlphaOp, gfx::TextureOp::Modulate),
                                   set(0, StageState::AlphaArg1, gfx::TextureArg::Texture),
                                   set(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse),
                                   set(RenderState::CullMode, gfx::Cull::None),
                                   set(RenderState::SrcBlend, gfx::Blend::SrcAlpha),
                                   set(RenderState::DestBlend, gfx::Blend::InvSrcAlpha),
                                   set(RenderState::AlphaTestEnable, 1),
                                   set(RenderState::AlphaRef, kEyeAlphaReference)};

// Back to additive blending, culling and no alpha test.
constexpr std::array kRestoreStates{
    set(RenderState::SrcBlend, gfx::Blend::SrcAlpha), set(RenderState::DestBlend, gfx::Blend::One),
    set(RenderState::CullMode, gfx::Cull::Ccw), set(RenderState::AlphaTestEnable, 0)};

}  // namespace

void EyeRing::draw(const Renderer& renderer) {
    render::applyStates(renderer.device, kCutOutStates);
    for (const EyePair& p : pairs_) {
        auto* v = static_cast<render::LitVertex*>(renderer.pool.lockVertices(p.vertexBuffer));
        if (v == nullptr) {
            continue;  // a pair without a buffer has nothing to show
        }
        // The texture stage multiplies the picture by the diffuse colour, so white leaves its
        // colour and alpha as they are, and the alpha test then judges the picture's own alpha.
        for (std::uint32_t i = 0; i < kEyeCorners; ++i) {
            v[i].colour = 0xFFFFFFFFu;
        }
        renderer.pool.unlockVertices(p.vertexBuffer);
        renderer.pool.bindVertices(0, p.vertexBuffer);
        renderer.textures.apply(0, frameTexture(static_cast<std::size_t>(p.frame)));
        // A strip of four vertices makes two triangles, the second sharing an edge with the first.
        renderer.device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    }
    // Runs even when every pair was skipped. The stage operations and the alpha reference keep the
    // values set above.
    render::applyStates(renderer.device, kRestoreStates);
}

}  // namespace effects
