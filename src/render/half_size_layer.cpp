/*
 * Draws additive light into a target of half the frame's size and adds the result back over the
 * frame as one textured quad. `begin` checks that this is possible, saves the frame's target,
 * depth and viewport, and redirects the device; the caller then draws, and `end` switches back and
 * blends the quad within the area given. The targets and the quad's buffer are kept between frames
 * and made again when size or format changes or after a release. A `begin` that gave true must be
 * followed by `end`, or the device stays on the small target.
 */
#include "render/half_size_layer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/device_state.hpp"
#include "render/vertex_kinds.hpp"

namespace render {

namespace {

using gfx::RenderState;
using gfx::StageState;

constexpr gfx::Color kBlack = 0x00000000;

// Rounds up, so an odd size keeps its last row or column: 801 gives 401.
constexpr std::uint32_t half(std::uint32_t n) {
    return (n + 1) / 2;
}

// The states the layer's quad is added with, each put back after it.
constexpr std::array kAddRenderStates{
    std::pair{RenderState::ZEnable, std::uint32_t{gfx::ZBuffer::False}},
    std::pair{RenderState::AlphaBlendEnable, std::uint32_t{1}},
    std::pair{RenderState::SrcBlend, std::uint32_t{gfx::Blend::One}},
    std::pair{RenderState::DestBlend, std::uint32_t{gfx::Blend::One}},
    std::pair{RenderState::AlphaTestEnable, std::uint32_t{0}},
    std::pair{RenderState::FogEnable, std::uint32_t{0}},
    std::pair{RenderState::CullMode, std::uint32_t{gfx::Cull::None}},
};
struct StageSetting {
    std::uint32_t stage;
    StageState state;
    std::uint32_t value;
};
// The quad's colour is the layer's texel alone, with stage 1 switched off. Clamping keeps the
// linear filter from fetching the opposite edge at the layer's border.
constexpr std::array kAddStageStates{
    StageSetting{0, StageState::ColorOp, gfx::TextureOp::SelectArg1},
    StageSetting{0, StageState::ColorArg1, gfx::TextureArg::Texture},
    StageSetting{0, StageState::AlphaOp, gfx::TextureOp::SelectArg1},
    StageSetting{0, StageState::AlphaArg1, gfx::TextureArg::Texture},
    StageSetting{0, StageState::MinFilter, gfx::TextureFilter::Linear},
    StageSetting{0, StageState::MagFilter, gfx::TextureFilter::Linear},
    StageSetting{0, StageState::MipFilter, gfx::TextureFilter::None},
    StageSetting{0, StageState::AddressU, gfx::TextureAddress::Clamp},
    StageSetting{0, StageState::AddressV, gfx::TextureAddress::Clamp},
    StageSetting{1, StageState::ColorOp, gfx::TextureOp::Disable},
    StageSetting{1, StageState::AlphaOp, gfx::TextureOp::Disable},
};

}  // namespace

void ViewportArea::add(float l, float t, float r, float b) {
    // Written as negated comparisons so that a NaN coordinate is rejected as well.
    if (!(l < r) || !(t < b)) {
        return;
    }
    // The first rectangle replaces the area. Merging it with the initial zeros would stretch (100,
    // 50)-(200, 80) back to the corner (0, 0).
    if (empty()) {
        *this = {l, t, r, b};
        return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

bool HalfSizeLayer::makeTargets(gfx::Device& device, std::uint32_t width, std::uint32_t height,
                                gfx::Format colour, gfx::Format depth) {
    if (colour_ != nullptr && width == width_ && height == height_ && colour == colourFormat_ &&
        depth == depthFormat_) {
        return true;
    }
    // The old targets go before new ones are made. This also clears `unavailable_` and `active_`.
    release();
    // Held in locals until all three exist, so the members are either a complete set or empty, and
    // `colour_` alone can tell whether there are targets.
    gfx::TexturePtr texture;
    gfx::SurfacePtr level;
    gfx::SurfacePtr depthSurface;
    if (gfx::failed(device.createTexture(width, height, 1, gfx::Usage::RenderTarget, colour,
                                         gfx::Pool::Default, texture)) ||
        texture == nullptr || gfx::failed(texture->getSurfaceLevel(0, level)) || level == nullptr ||
        gfx::failed(device.createDepthStencilSurface(width, height, depth, 0, depthSurface)) ||
        depthSurface == nullptr) {
        return false;
    }
    colour_ = std::move(texture);
    colourLevel_ = std::move(level);
    depth_ = std::move(depthSurface);
    width_ = width;
    height_ = height;
    colourFormat_ = colour;
    depthFormat_ = depth;
    return true;
}

void HalfSizeLayer::release() {
    colour_.reset();
    colourLevel_.reset();
    depth_.reset();
    savedTarget_.reset();
    savedDepth_.reset();
    width_ = height_ = 0;
    active_ = false;
    // Lets the next `begin` try again, as a reset device may offer what was refused before.
    unavailable_ = false;
}

// Needs the surfaces `begin` saved, and drops them afterwards so the layer does not keep the
// frame's surfaces alive. `savedViewport_` stays valid, because `end` still computes the quad from
// it.
void HalfSizeLayer::restoreTarget(gfx::Device& device) {
    device.setRenderTarget(savedTarget_, savedDepth_);
    device.setViewport(savedViewport_);
    savedTarget_.reset();
    savedDepth_.reset();
}

bool HalfSizeLayer::begin(gfx::Device& device, BufferPool& pool) {
    // A `begin` that fails thus turns the matching `end` into a no-op.
    active_ = false;
    if (unavailable_) {
        return false;
    }
    if (!blendAddsLight(device)) {
        return false;  // only light that adds can be drawn apart
    }
    gfx::SurfacePtr target;
    gfx::SurfacePtr depth;
    device.getRenderTarget(target);
    device.getDepthStencilSurface(depth);
    if (target == nullptr || depth == nullptr) {
        return false;
    }
    gfx::SurfaceDesc targetDesc;
    gfx::SurfaceDesc depthDesc;
    target->getDesc(targetDesc);
    depth->getDesc(depthDesc);
    // A multisampled target is refused, and one under two pixels wide or high has nothing to
    // halve.
    if (targetDesc.multiSampleType != 0 || targetDesc.width < 2 || targetDesc.height < 2) {
        return false;
    }
    if (!makeTargets(device, half(targetDesc.width), half(targetDesc.height), targetDesc.format,
                     depthDesc.format)) {
        release();
        // Set after `release`, which would clear it again. Later frames then return at the top
        // without retrying the allocation.
        unavailable_ = true;
        return false;
    }
    if (pool.vertexSlot(quad_) == nullptr || pool.vertexSlot(quad_)->buffer == nullptr) {
        if (gfx::failed(pool.createVertexBuffer(quad_, kScreenVertexFormat, 4))) {
            return false;
        }
    }
    // Copied while the frame's own target is still set, so a refusal here leaves the device's
    // target and viewport as they were.
    if (gfx::failed(device.copyDepth(depth, depth_))) {
        unavailable_ = true;
        return false;
    }
    device.getViewport(savedViewport_);
    savedTarget_ = std::move(target);
    savedDepth_ = std::move(depth);
    if (gfx::failed(device.setRenderTarget(colourLevel_, depth_))) {
        restoreTarget(device);
        return false;
    }
    // Origin rounds down and size rounds up, limited to what the target holds: a viewport of 801 x
    // 600 at (0, 0) becomes 401 x 300. The remaining fields keep the frame's values.
    layerViewport_ = savedViewport_;
    layerViewport_.x = savedViewport_.x / 2;
    layerViewport_.y = savedViewport_.y / 2;
    layerViewport_.width = std::min(half(savedViewport_.width), width_ - layerViewport_.x);
    layerViewport_.height = std::min(half(savedViewport_.height), height_ - layerViewport_.y);
    device.setViewport(layerViewport_);
    // Clears colour only: the depth just copied has to survive, or light behind the frame's
    // objects would show. Black adds nothing where no light is drawn.
    device.clear(gfx::ClearFlags::Target, kBlack, 1.0f, 0);
    active_ = true;
    return true;
}

void HalfSizeLayer::end(gfx::Device& device, BufferPool& pool, const ViewportArea& area) {
    if (!active_) {
        return;
    }
    active_ = false;
    // Done before any early return below, so the frame's target comes back even when there is
    // nothing to add.
    restoreTarget(device);
    // Whole pixels of the viewport, grown by a layer pixel each way for the filter's reach.
    const auto vw = static_cast<float>(savedViewport_.width);
    const auto vh = static_cast<float>(savedViewport_.height);
    // A left edge of 10.3 becomes 10 - 2 = 8 and a right edge of 20.2 becomes 21 + 2 = 23, both
    // kept inside the viewport.
    const float left = std::max(std::floor(area.left) - 2.0f, 0.0f);
    const float top = std::max(std::floor(area.top) - 2.0f, 0.0f);
    const float right = std::min(std::ceil(area.right) + 2.0f, vw);
    const float bottom = std::min(std::ceil(area.bottom) + 2.0f, vh);
    // The area itself is tested too, because the growth would turn an empty one at the origin into
    // a strip two pixels wide.
    if (area.empty() || !(left < right) || !(top < bottom)) {
        return;
    }

    // The quad covers those pixels edge to edge (screen vertices sit on pixel centres), the
    // texture coordinates where the layer holds them: the full-size viewport spans twice the
    // layer's pixels.
    const float x0 = static_cast<float>(savedViewport_.x) + left - 0.5f;
    const float y0 = static_cast<float>(savedViewport_.y) + top - 0.5f;
    const float x1 = static_cast<float>(savedViewport_.x) + right - 0.5f;
    const float y1 = static_cast<float>(savedViewport_.y) + bottom - 0.5f;
    const auto lx = static_cast<float>(layerViewport_.x);
    const auto ly = static_cast<float>(layerViewport_.y);
    const auto tw = static_cast<float>(width_);
    const auto th = static_cast<float>(height_);
    // Full-size pixel 8 lies at layer pixel 4; with the layer's viewport at 0 and a texture 400
    // wide, u is 4 / 400 = 0.01.
    const float u0 = (lx + left / 2.0f) / tw;
    const float v0 = (ly + top / 2.0f) / th;
    const float u1 = (lx + right / 2.0f) / tw;
    const float v1 = (ly + bottom / 2.0f) / th;
    // Bottom left, top left, bottom right, top right: the order in which a strip of two triangles
    // fills the rectangle.
    const ScreenVertex corners[4] = {{x0, y1, 0, 1, 0xFFFFFFFF, u0, v1},
                                     {x0, y0, 0, 1, 0xFFFFFFFF, u0, v0},
                                     {x1, y1, 0, 1, 0xFFFFFFFF, u1, v1},
                                     {x1, y0, 0, 1, 0xFFFFFFFF, u1, v0}};
    // Filled before any state is touched, so a failure can return with nothing to put back.
    if (!pool.fillVertices(quad_, corners, sizeof(corners))) {
        return;
    }

    std::array<std::uint32_t, kAddRenderStates.size()> renderWas{};
    std::array<std::uint32_t, kAddStageStates.size()> stageWas{};
    // Each state is read just before it is overwritten, and the arrays share the tables' indices,
    // so the loops after the draw can restore by position.
    for (std::size_t i = 0; i < kAddRenderStates.size(); ++i) {
        device.getRenderState(kAddRenderStates[i].first, renderWas[i]);
        device.setRenderState(kAddRenderStates[i].first, kAddRenderStates[i].second);
    }
    for (std::size_t i = 0; i < kAddStageStates.size(); ++i) {
        const StageSetting& s = kAddStageStates[i];
        device.getTextureStageState(s.stage, s.state, stageWas[i]);
        device.setTextureStageState(s.stage, s.state, s.value);
    }
    device.setVertexShader(kScreenVertexFormat);
    pool.bindVertices(0, quad_);
    device.setTexture(0, colour_);
    device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    ++timesAdded_;
    // Unbinds the layer's texture, which the next `begin` makes the render target again; it should
    // not be read and drawn to at once.
    device.setTexture(0, nullptr);
    for (std::size_t i = kAddStageStates.size(); i-- > 0;) {
        const StageSetting& s = kAddStageStates[i];
        device.setTextureStageState(s.stage, s.state, stageWas[i]);
    }
    for (std::size_t i = kAddRenderStates.size(); i-- > 0;) {
        device.setRenderState(kAddRenderStates[i].first, renderWas[i]);
    }
}

}  // namespace render
