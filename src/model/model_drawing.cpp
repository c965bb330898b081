/*
 * Draws a model in two passes over its objects, opaque groups first and alpha groups second, so
 * that blending finds the opaque faces already in the target. An object whose world box misses the
 * frustum is skipped. For the others, buffers and materials are bound and each group goes to
 * drawGroup, which can leave out runs of faces out of view. The world matrix and the lighting
 * state are read from the device first and put back at the end; the other states are not saved.
 */
#include <algorithm>

#include "model/model.hpp"

namespace model {

namespace {

constexpr std::int64_t kNoneBound = -2;  // no material bound yet (-1 is "no material")

void setRender(gfx::Device& d, gfx::RenderState s, std::uint32_t v) {
    d.setRenderState(s, v);
}

}  // namespace

// Bit 0 of i picks x, bit 1 y and bit 2 z: i = 5 takes max x, min y, max z. Once world_ has turned
// the box its sides need not follow the axes, so lo and hi gather the extremes of the eight
// corners and the box they enclose is tested. It is never smaller than the turned one.
bool Model::objectVisible(const MeshObject& o, const math::Frustum& frustum) const {
    // The object's box in world space, boxed again along the axes.
    math::Vector3 lo{}, hi{};
    for (int i = 0; i < 8; ++i) {
        const math::Vector3 corner{(i & 1) ? o.boundsMax.x : o.boundsMin.x,
                                   (i & 2) ? o.boundsMax.y : o.boundsMin.y,
                                   (i & 4) ? o.boundsMax.z : o.boundsMin.z};
        const math::Vector3 w = math::transformCoord(corner, world_);
        if (i == 0) {
            // The first corner starts both extremes; starting from the zero vectors would pull the
            // world origin into the box.
            lo = hi = w;
        } else {
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    math::Vector3 box[8];
    for (int i = 0; i < 8; ++i) {
        box[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    return math::boxInFrustum(box, frustum);
}

// Tests the eight transformed corners as they are, without the second boxing of objectVisible, so
// a turned run is held by a closer fit.
bool Model::boxVisible(const Vector3& boxMin, const Vector3& boxMax, const math::Frustum& frustum) const {
    math::Vector3 box[8];
    for (int i = 0; i < 8; ++i) {
        const math::Vector3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                                   (i & 4) ? boxMax.z : boxMin.z};
        box[i] = math::transformCoord(corner, world_);
    }
    return math::boxInFrustum(box, frustum);
}

void Model::drawGroup(gfx::Device& device, const MeshObject& o, const FaceGroup& g,
                      const math::Frustum& frustum) const {
    // A still mesh's long groups are drawn run by run where their boxes can be seen, neighbouring
    // runs in one call; a moving mesh leaves its runs' boxes behind, so it is drawn whole.
    if (g.runs.empty() || !animations_.empty()) {
        device.drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, o.drawVertexCount, 0, g.faceCount);
        return;
    }
    // first and count describe the visible stretch not yet drawn; count 0 means none is open. With
    // four runs of 10 faces and the third out of view, the first two go out as 20 faces from index
    // 0, the last as 10 faces from index 90 (face 30, three indices each). Joining relies on
    // neighbouring runs following each other in the index buffer.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    for (const FaceRun& r : g.runs) {
        if (boxVisible(r.boundsMin, r.boundsMax, frustum)) {
            if (count == 0) {
                first = r.firstFace;
            }
            count += r.faceCount;
            continue;
        }
        if (count != 0) {
            device.drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, o.drawVertexCount, first * 3,
                                        count);
            count = 0;
        }
    }
    // A stretch that reaches the last run has no hidden run behind it to send it out.
    if (count != 0) {
        device.drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, o.drawVertexCount, first * 3, count);
    }
}

void Model::drawModel(gfx::Device& device, const math::Frustum& frustum) {
    std::uint32_t lighting = 0;
    device.getRenderState(gfx::RenderState::Lighting, lighting);
    math::Matrix savedWorld;
    device.getTransform(gfx::TransformType::World, savedWorld);
    device.setTransform(gfx::TransformType::World, world_);
    trianglesDrawn_ = 0;
    // Kept across objects and passes, so consecutive groups with the same material bind it once.
    // The start value differs from -1 and from every index, so the first group drawn sets its
    // textures.
    std::int64_t bound = kNoneBound;

    auto bindTexture = [&](std::uint32_t stage, const render::TextureRef& ref) {
        if (textures_ != nullptr) {
            textures_->apply(stage, ref);
        } else {
            device.setTexture(stage, nullptr);
        }
    };

    for (int pass = 0; pass < 2; ++pass) {
        const bool alphaPass = pass == 1;
        if (!alphaPass) {
            if (blendOpaquePass) {
                setRender(device, gfx::RenderState::AlphaBlendEnable, 1);
            }
        } else {
            setRender(device, gfx::RenderState::AlphaBlendEnable, 1);
            setRender(device, gfx::RenderState::AlphaTestEnable, 1);
            setRender(device, gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
            setRender(device, gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
            setRender(device, gfx::RenderState::AlphaRef, alphaReference);
        }
        for (const MeshObject& o : objects_) {
            if (o.drawVertexCount == 0 || !objectVisible(o, frustum)) {
                continue;
            }
            // Reached only for an object that passed the frustum test, so a model wholly out of
            // view costs no skinning.
            if (needsSkinning_) {
                skin();
            }
            if (pool_ != nullptr) {
                pool_->bindVertices(0, o.vertexBuffer);
            }
            for (const FaceGroup& g : o.groups) {
                if (g.faceCount == 0 || g.alpha != alphaPass) {
                    continue;
                }
                // Counts the whole group, even where drawGroup leaves runs out.
                trianglesDrawn_ = static_cast<std::uint16_t>(trianglesDrawn_ + g.faceCount);
                if (g.material != bound) {
                    if (g.material < 0) {
                        bindTexture(0, render::TextureRef{});
                    } else {
                        const ModelMaterial& m = materials_[static_cast<std::size_t>(g.material)];
                        bindTexture(0, m.texture);
                        device.setTextureStageState(
                            0, gfx::StageState::AddressU,
                            m.wrapU != 0 ? gfx::TextureAddress::Wrap : gfx::TextureAddress::Mirror);
                        device.setTextureStageState(
                            0, gfx::StageState::AddressV,
                            m.wrapV != 0 ? gfx::TextureAddress::Wrap : gfx::TextureAddress::Mirror);
                        bindTexture(1, m.lightmap);
                        // A light map is baked light: it takes the scene light's place.
                        setRender(device, gfx::RenderState::Lighting, m.lightmapName.empty() ? lighting : 0);
                    }
                    bound = g.material;
                }
                if (pool_ != nullptr) {
                    pool_->bindIndices(g.indexBuffer);
                }
                drawGroup(device, o, g, frustum);
            }
        }
        if (!alphaPass) {
            if (blendOpaquePass) {
                setRender(device, gfx::RenderState::AlphaBlendEnable, 0);
            }
        } else {
            setRender(device, gfx::RenderState::AlphaTestEnable, 0);
            setRender(device, gfx::RenderState::AlphaBlendEnable, 0);
            setRender(device, gfx::RenderState::DestBlend, gfx::Blend::One);
        }
    }
    // Mirror addressing and a light map may remain from the last material, and would otherwise
    // carry over into whatever is drawn next.
    device.setTextureStageState(0, gfx::StageState::AddressU, gfx::TextureAddress::Wrap);
    device.setTextureStageState(0, gfx::StageState::AddressV, gfx::TextureAddress::Wrap);
    bindTexture(1, render::TextureRef{});
    setRender(device, gfx::RenderState::Lighting, lighting);
    device.setTransform(gfx::TransformType::World, savedWorld);
}

}  // namespace model
