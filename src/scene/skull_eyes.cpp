#include <array>

#include "math/matrix.hpp"
#include "render/state_row.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/scene_map.hpp"
#include "world/world_layout.hpp"

// The glowing eyes of a flaming skull: camera-facing quads fixed to its sockets.
namespace scene {

using gfx::RenderState;

namespace {

// The quad's corners and texture coordinates, two triangles.
constexpr float kEyeCorners[6][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1},
                                     {1, 1, 1, 0},   {1, -1, 1, 1}, {-1, 1, 0, 0}};

using render::set;

// A glow is blended over what is behind it, unlit, without writing depth; then the opaque pass's
// lighting and depth writes are back.
constexpr std::array kEyeGlowStates{set(RenderState::SrcBlend, gfx::Blend::SrcAlpha),
                                    set(RenderState::DestBlend, gfx::Blend::InvSrcAlpha),
                                    set(RenderState::ZWriteEnable, 0),
                                    set(RenderState::Lighting, 0),
                                    set(RenderState::AlphaBlendEnable, 1),
                                    render::vertexFormat(render::kLitVertexFormat)};
constexpr std::array kEyeGlowDoneStates{set(RenderState::Lighting, 1), set(RenderState::ZWriteEnable, 1),
                                        set(RenderState::AlphaBlendEnable, 0)};

}  // namespace

void SceneMap::drawSkullEyes(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                             const model::Model& m, float factor) {
    // A skull brought in for the far pass has its sockets and glows shrunk with it.
    for (const world::Point& p : world::kSkullEyeOffsets) {
        const math::Vector3 offset{p.x * factor, p.y * factor, p.z * factor};
        const math::Vector3 at = math::add(m.position(), math::transformNormal(offset, m.rotation()));
        drawEye(device, pool, textures, at, kSkullEyeSize * factor, 255);
    }
}

void SceneMap::drawEye(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                       const math::Vector3& at, float size, std::uint8_t alpha) {
    gfx::Matrix view;
    gfx::Matrix facing = math::identity();
    device.getTransform(gfx::TransformType::View, view);
    math::inverse(facing, view);
    render::LitVertex quad[6];
    const std::uint32_t colour = (std::uint32_t{alpha} << 24) | 0xFFFFFF;
    for (int i = 0; i < 6; ++i) {
        const math::Vector3 q{kEyeCorners[i][0], kEyeCorners[i][1], 0.0f};
        const math::Vector3 p = math::add(math::scale(math::transformNormal(q, facing), size), at);
        quad[i] = render::LitVertex{p.x, p.y, p.z, 0, 0, -1, colour, kEyeCorners[i][2], kEyeCorners[i][3]};
    }
    if (!pool.fillVertices(eyeQuad_, quad, sizeof(quad))) {
        return;
    }
    // The corners are in world units already.
    device.setTransform(gfx::TransformType::World, math::identity());
    textures.apply(0, eyeTexture_);
    render::applyStates(device, kEyeGlowStates);
    pool.bindVertices(0, eyeQuad_);
    device.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2);
    render::applyStates(device, kEyeGlowDoneStates);
}

}  // namespace scene
