/*
 * Fades from one view to another by blending a stored picture of the old view over the finished
 * frame. A capture redirects the device into the snapshot between beginCapture and endCapture;
 * start then sets the opacity, update lowers it, and draw lays the picture down in two passes.
 * Opacity runs from 0 to 255, and exactly 0 means that nothing is drawn. The snapshot and its
 * depth surface exist only as a pair, which is what available tests.
 */
#include "scene/shot_transition.hpp"

#include <array>
#include <cmath>

#include "render/state_row.hpp"
#include "render/vertex_kinds.hpp"

namespace scene {

using gfx::RenderState;
using render::set;

namespace {

// The cross-fade is drawn over the finished frame without a depth test, first darkening it, then
// adding the snapshot.
constexpr std::array kOnTopStates{set(RenderState::ZEnable, gfx::ZBuffer::False)};
// The quad contributes no colour here, only its alpha: what is in the frame is multiplied by one
// minus that alpha.
constexpr std::array kDarkenStates{set(RenderState::AlphaBlendEnable, 1),
                                   set(RenderState::SrcBlend, gfx::Blend::Zero),
                                   set(RenderState::DestBlend, gfx::Blend::InvSrcAlpha)};
// Blending itself is not switched on here, so this row works only after kDarkenStates.
constexpr std::array kAddStates{set(RenderState::SrcBlend, gfx::Blend::SrcAlpha),
                                set(RenderState::DestBlend, gfx::Blend::One)};
constexpr std::array kDoneStates{set(RenderState::ZEnable, gfx::ZBuffer::True)};

}  // namespace

// Releasing first means that a failure on the way leaves no stale snapshot behind, and available
// then reports false.
gfx::Result ShotTransition::create(gfx::Device& device, render::BufferPool& pool, gfx::Format format) {
    release();
    gfx::TexturePtr texture;
    if (gfx::succeeded(device.createTexture(kSize, kSize, 1, gfx::Usage::RenderTarget, format,
                                            gfx::Pool::Default, texture)) &&
        texture != nullptr) {
        gfx::SurfacePtr depth;
        if (gfx::succeeded(device.createDepthStencilSurface(kSize, kSize, gfx::Format::D24X8, 0, depth)) &&
            depth != nullptr) {
            // Stored only now that both were made; a texture without its depth surface is dropped
            // with the local pointer.
            snapshot_ = texture;
            depth_ = depth;
        }
    }
    if (gfx::failed(pool.createVertexBuffer(quad_, render::kScreenVertexFormat, 4))) {
        return gfx::kFail;
    }
    // The positions are all zero because draw rewrites the quad before each pass. The texture
    // coordinates give the strip's order: bottom left, top left, bottom right, top right.
    const render::ScreenVertex corners[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 1},
                                             {0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                             {0, 0, 0, 1, 0xFFFFFFFF, 1, 1},
                                             {0, 0, 0, 1, 0xFFFFFFFF, 1, 0}};
    return pool.fillVertices(quad_, corners, sizeof(corners)) ? gfx::kOk : gfx::kFail;
}

void ShotTransition::release() {
    snapshot_.reset();
    depth_.reset();
    savedTarget_.reset();
    savedDepth_.reset();
}

void ShotTransition::start() {
    alpha = direction == kFadingIn ? 0.0f : 255.0f;
}

// Clamping lands on exactly 0 or 255, which the comparisons in update and draw count on. At a rate
// of 30 and a step of 1, a fade-out goes 255, 225, 195 and so on to 15, and the ninth step stops
// at 0 instead of -15.
void ShotTransition::fade(float step) {
    if (direction == kFadingIn) {
        alpha = std::fmin(alpha + step * fadeRate, 255.0f);
    } else {
        alpha = std::fmax(alpha - step * fadeRate, 0.0f);
    }
}

// After a false result endCapture must not be called, since no saved target is held for it to put
// back.
bool ShotTransition::beginCapture(gfx::Device& device) {
    if (!available()) {
        return false;
    }
    gfx::SurfacePtr level;
    if (gfx::failed(snapshot_->getSurfaceLevel(0, level)) || level == nullptr) {
        return false;
    }
    device.getRenderTarget(savedTarget_);
    device.getDepthStencilSurface(savedDepth_);
    if (gfx::failed(device.setRenderTarget(level, depth_))) {
        savedTarget_.reset();
        savedDepth_.reset();
        return false;
    }
    return true;
}

void ShotTransition::restore(gfx::Device& device, SceneContext& context) {
    if (context.pool == nullptr) {
        return;
    }
    // The fallback format, used when the current render target cannot be read.
    gfx::Format format = gfx::Format::X8R8G8B8;
    gfx::SurfacePtr target;
    if (gfx::succeeded(device.getRenderTarget(target)) && target != nullptr) {
        gfx::SurfaceDesc desc;
        target->getDesc(desc);
        format = desc.format;
    }
    create(device, *context.pool, format);
}

void ShotTransition::endCapture(gfx::Device& device) {
    device.setRenderTarget(savedTarget_, savedDepth_);
    savedTarget_.reset();
    savedDepth_.reset();
}

void ShotTransition::draw(gfx::Device& device, render::BufferPool& pool) {
    if (alpha == 0.0f || quad_ == render::kNoBuffer) {
        return;
    }
    render::applyStates(device, kOnTopStates);
    // The fraction is cut off and the value moved to the colour's top byte: 127.5 becomes 127, or
    // 0x7F, so the darkening pass leaves 128/255 of the frame.
    const auto a = static_cast<std::uint32_t>(std::trunc(alpha)) & 0xFF;
    // First darken the frame by (1 - a), then add the snapshot weighted by a.
    pool.fillScreenQuad(quad_, 0, 0, 1, 1, (a << 24) | 0xFFFFFF, 0, 0, 1, 1);
    device.setVertexShader(render::kScreenVertexFormat);
    pool.bindVertices(0, quad_);
    device.setTexture(0, nullptr);
    render::applyStates(device, kDarkenStates);
    device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);

    render::applyStates(device, kAddStates);
    const std::uint32_t tint = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    // The quad is filled again because its colour now carries the tint. The alpha is the same as
    // in the darkening pass, so the two weights add up to one.
    pool.fillScreenQuad(quad_, 0, 0, 1, 1, (a << 24) | tint, 0, 0, 1, 1);
    device.setTexture(0, snapshot_);
    device.drawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    // Unbound so that the snapshot is free to be a render target at the next capture.
    device.setTexture(0, nullptr);
    render::applyStates(device, kDoneStates);
}

void ShotTransition::load(SceneContext&) {
    direction = kFadingOut;
    fadeRate = 30.0f;
    alpha = 0.0f;
}

// A fade-in is not moved from here; whoever starts one has to call fade.
void ShotTransition::update(float step) {
    if (direction == kFadingOut && alpha > 0.0f) {
        fade(step);
    }
}

}  // namespace scene
