#include "math/matrix.hpp"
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

}  // namespace

void SceneMap::drawSkullEyes(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                             const model::Model& m) {
    for (const world::Point& p : world::kSkullEyeOffsets) {
        const math::Vector3 offset{p.x, p.y, p.z};
        const math::Vector3 at = math::add(m.position(), math::transformNormal(offset, m.rotation()));
        drawEye(device, pool, textures, at, kSkullEyeSize, 255);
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
    device.setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device.setRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    device.setRenderState(RenderState::ZWriteEnable, 0);
    device.setRenderState(RenderState::Lighting, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setVertexShader(render::kLitVertexFormat);
    pool.bindVertices(0, eyeQuad_);
    device.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2);
    device.setRenderState(RenderState::Lighting, 1);
    device.setRenderState(RenderState::ZWriteEnable, 1);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
}

}  // namespace scene
