#include <algorithm>
#include <array>
#include <cmath>

#include "math/matrix.hpp"
#include "render/state_row.hpp"
#include "render/vertex_kinds.hpp"
#include "scene/scene_map.hpp"
#include "world/world_layout.hpp"

namespace scene {

using gfx::RenderState;
using gfx::StageState;

namespace {

constexpr int kGhostLayers = 6;
constexpr float kGhostLayerGrowth = 3.5f;
constexpr std::uint8_t kFollowerRotationOrder = 5;

using render::set;

// A plain object is drawn unlit inside the lit opaque pass, which goes on lit after it.
constexpr std::array kPlainStates{set(RenderState::Lighting, 0)};
constexpr std::array kPlainDoneStates{set(RenderState::Lighting, 1)};

// A ghost's copies take their alpha from the texture factor, unlit and without depth writes,
// each blended over the last; afterwards depth writes, lighting and the diffuse alpha are back.
constexpr std::array kGhostStates{set(0, StageState::AlphaOp, gfx::TextureOp::Modulate),
                                  set(0, StageState::AlphaArg1, gfx::TextureArg::Texture),
                                  set(0, StageState::AlphaArg2, gfx::TextureArg::TFactor),
                                  set(RenderState::Lighting, 0), set(RenderState::ZWriteEnable, 0)};
constexpr std::array kGhostLayerStates{set(RenderState::SrcBlend, gfx::Blend::SrcAlpha),
                                       set(RenderState::DestBlend, gfx::Blend::InvSrcAlpha)};
constexpr std::array kGhostDoneStates{set(RenderState::ZWriteEnable, 1), set(RenderState::Lighting, 1),
                                      set(0, StageState::AlphaArg2, gfx::TextureArg::Diffuse)};

// Depth of a world point in view space.
float viewDepth(const gfx::Matrix& v, const std::array<float, 3>& p) {
    // Vectors are rows here, so depth is the point times the third column, plus the translation in
    // the fourth row.
    return p[0] * v.m[0][2] + p[1] * v.m[1][2] + p[2] * v.m[2][2] + v.m[3][2];
}

float viewDepth(const gfx::Matrix& v, const math::Vector3& p) {
    return p.x * v.m[0][2] + p.y * v.m[1][2] + p.z * v.m[2][2] + v.m[3][2];
}

// A follower brought in for the far pass lands with its farthest corner this deep, a little short
// of the far plane, so no part of it is cut by the plane.
constexpr float kFarPassDepth = world::kFarPlane * 0.98f;

// The factor that brings the placed model's box within the far plane along the lines of sight
// from the eye: 1 when every corner lies within it already.
float farPassFactor(const model::Model& m, const gfx::Matrix& view) {
    const math::Vector3& lo = m.boundsMin();
    const math::Vector3& hi = m.boundsMax();
    float farthest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const math::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        farthest = std::max(farthest, viewDepth(view, math::transformCoord(corner, m.world())));
    }
    return farthest > world::kFarPlane ? kFarPassDepth / farthest : 1.0f;
}

// Where the camera stands: the view's inverse carries it in its last row.
math::Vector3 eyeOf(const gfx::Matrix& view) {
    gfx::Matrix inverse = math::identity();
    math::inverse(inverse, view);
    return {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
}

math::Matrix toMatrix(const std::array<float, 16>& rows) {
    math::Matrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = rows[static_cast<std::size_t>(i)];
    }
    return m;
}

}  // namespace

// Uses the model's own rotation as scratch space: setAngles builds a matrix there, and the product
// is saved in a local before the next setAngles overwrites it. The final order is file rotation,
// then track turn, then extra angles, and swapping these would tilt the model about the wrong
// axes.
void SceneMap::placeModel(MapObject& o, model::Model& m) {
    const math::Matrix base = toMatrix(o.placement.rotation);
    math::Matrix turned;
    if (follows(o)) {
        const bool xzOnly = o.placement.followMode == emp::kFollowXz;
        // The offset is taken off the path point, so an eye at x 100 with an offset of 4 puts the
        // model at 96. An xz follower keeps the height that update stored in its placement.
        m.setPosition(o.follow.eye.x - o.placement.pathOffset[0],
                      xzOnly ? o.placement.position[1] : o.follow.eye.y - o.placement.pathOffset[1],
                      o.follow.eye.z - o.placement.pathOffset[2]);
        m.rotationOrder = kFollowerRotationOrder;
        m.setAngles(0.0f, o.follow.yaw, -o.follow.pitch);
        math::multiply(turned, base, m.rotation());
    } else {
        m.setPosition(o.placement.position[0], o.placement.position[1], o.placement.position[2]);
        turned = base;
    }
    m.setAngles(o.extraAngles.x, o.extraAngles.y, o.extraAngles.z);
    math::Matrix full;
    math::multiply(full, turned, m.rotation());
    m.setRotation(full);
}

void SceneMap::draw(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                    const math::Frustum& frustum, int pass) {
    const int savedTrack = tracks_ != nullptr ? tracks_->cursor().currentTrack : 0;
    if (pass == kFarPass) {
        // Far flyers in the order the scene draws them near: the solid ones, then the ghosts.
        drawObjects(device, pool, textures, frustum, kOpaquePass, true);
        drawObjects(device, pool, textures, frustum, kTransparentPass, true);
    } else {
        drawObjects(device, pool, textures, frustum, pass, false);
    }
    if (tracks_ != nullptr) {
        tracks_->cursor().currentTrack = savedTrack;
    }
}

void SceneMap::drawObjects(gfx::Device& device, render::BufferPool& pool, render::TextureManager& textures,
                           const math::Frustum& frustum, int pass, bool far) {
    gfx::Matrix view;
    device.getTransform(gfx::TransformType::View, view);
    const math::Vector3 eye = eyeOf(view);
    for (int i = 0; i < objectCount_; ++i) {
        MapObject& o = objects_[static_cast<std::size_t>(i)];
        MapModelSlot* s = slot(o.placement.modelSlot);
        const int kind = o.placement.kind;
        const bool inPass = kind == emp::kKindGhost
                                ? pass == kTransparentPass
                                : (kind == emp::kKindPlain || kind == emp::kKindSkull) && pass == kOpaquePass;
        if (s == nullptr || !inPass || (o.placement.shotFlag && !o.active)) {
            continue;
        }
        model::Model& m = s->model;
        m.fitSizeY(o.placement.size);
        if (o.placement.maxViewDistance != emp::kNoViewLimit &&
            std::fabs(viewDepth(view, o.placement.position)) > o.placement.maxViewDistance) {
            continue;
        }
        placeModel(o, m);
        // A follower reaching beyond the far plane belongs to the far pass, brought in along its
        // lines of sight and shrunk alike so it looks just as it would unclipped.
        const float factor = follows(o) ? farPassFactor(m, view) : 1.0f;
        if ((factor < 1.0f) != far) {
            continue;
        }
        if (far) {
            const math::Vector3 at = math::add(eye, math::scale(math::subtract(m.position(), eye), factor));
            m.fitSizeY(o.placement.size * factor);
            m.setPosition(at.x, at.y, at.z);
        }
        m.setAnimationTime(o.animationTime);
        m.alphaReference = static_cast<std::uint32_t>(s->alphaReference);
        if (kind == emp::kKindPlain) {
            render::applyStates(device, kPlainStates);
            m.drawModel(device, frustum);
            render::applyStates(device, kPlainDoneStates);
        } else if (kind == emp::kKindGhost) {
            drawGhost(device, o, m, frustum, factor);
        } else {
            m.drawModel(device, frustum);
            drawSkullEyes(device, pool, textures, m, factor);
        }
    }
}

void SceneMap::drawGhost(gfx::Device& device, const MapObject& o, model::Model& m,
                         const math::Frustum& frustum, float factor) {
    m.blendOpaquePass = true;
    render::applyStates(device, kGhostStates);
    // Six widening copies, the outer ones fainter.
    for (int i = 0; i < kGhostLayers; ++i) {
        const auto alpha = static_cast<std::uint32_t>((5 - i) * 20 + 20);
        device.setRenderState(RenderState::TextureFactor, (alpha << 24) | 0xFFFFFF);
        render::applyStates(device, kGhostLayerStates);
        m.fitSizeY((o.placement.size + kGhostLayerGrowth * static_cast<float>(i)) * factor);
        m.drawModel(device, frustum);
    }
    render::applyStates(device, kGhostDoneStates);
    m.blendOpaquePass = false;
}

}  // namespace scene
