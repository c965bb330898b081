/*
 * Serves a draw with the shader program for its fixed-function key and pushes the recorded device
 * states into GL. Programs are built on first use and kept in programs_, which owns them, so the
 * pointers handed out stay valid while the entry exists. The two state functions read state_:
 * applyFixedState sends its states again on each call, while applySamplers compares with what it
 * last wrote and skips unchanged sampler objects. The GL context must be current throughout.
 */
#include <algorithm>
#include <string>

#include "platform/gfx/gl/gl_device.hpp"
#include "platform/gfx/gl/gl_translate.hpp"

// The fixed-function emulation, second half: the program variants, and the GL state a draw sets
// from the device's states (depth, blending, culling, masks, stencil, samplers).
namespace gfx::gl {

// Returns null when compiling or linking fails. Nothing is stored in that case, so a later call
// with the same key tries the build again, and callers must cope with null.
Program* GlDevice::programFor(const FixedFunctionKey& key) {
    auto found = programs_.find(key);
    if (found != programs_.end()) {
        return found->second.get();
    }
    auto program = std::make_unique<Program>();
    std::string error;
    if (!program->build(fixedFunctionSource(kFixedFunctionVertexShader, key).c_str(),
                        fixedFunctionSource(kFixedFunctionFragmentShader, key).c_str(), error)) {
        return nullptr;
    }
    const GLuint id = program->id();
    // Block binding and sampler units are stored in the program object, so setting them once after
    // linking is enough. The uniform buffer has to be bound at binding point 0.
    glUniformBlockBinding(id, glGetUniformBlockIndex(id, "FixedFunction"), 0);
    // glUniform1i writes to the program in use, so this must come first. It leaves the new program
    // current, but a cache hit above does not bind anything; callers can't rely on this call to
    // select the program.
    glUseProgram(id);
    // Units 0 and 1 match the stages that applySamplers binds. If a variant doesn't use a sampler,
    // its location may be -1, which glUniform1i ignores.
    glUniform1i(glGetUniformLocation(id, "uTexture0"), 0);
    glUniform1i(glGetUniformLocation(id, "uTexture1"), 1);
    return programs_.emplace(key, std::move(program)).first->second.get();
}

void GlDevice::applyFixedState(bool pretransformed) {
    const StateBlock& s = state_;
    // Pretransformed vertices are already in target pixels, and the vertex shader scales them by
    // the target size, so the viewport must span the whole target and depth must pass through
    // unscaled.
    if (pretransformed) {
        glViewport(0, 0, static_cast<GLsizei>(targetWidth_), static_cast<GLsizei>(targetHeight_));
        glDepthRange(0.0, 1.0);
    } else {
        const Viewport& vp = s.viewport;
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
                   static_cast<GLsizei>(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
    }
    const bool hasDepth = currentDepth_ != nullptr;
    if (hasDepth && s.renderState(RenderState::ZEnable) != ZBuffer::False) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(compareFunction(s.renderState(RenderState::ZFunc)));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The depth, colour and stencil masks set here also limit glClear, so a clear issued after a
    // draw is subject to them unless it sets its own.
    glDepthMask(s.renderState(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    if (s.renderState(RenderState::AlphaBlendEnable) != 0) {
        glEnable(GL_BLEND);
        std::uint32_t src = s.renderState(RenderState::SrcBlend);
        std::uint32_t dst = s.renderState(RenderState::DestBlend);
        // The two Both modes fix both factors from the source state alone. BothSrcAlpha gives
        // SrcAlpha and InvSrcAlpha whatever DestBlend holds.
        if (src == Blend::BothSrcAlpha) {
            src = Blend::SrcAlpha;
            dst = Blend::InvSrcAlpha;
        } else if (src == Blend::BothInvSrcAlpha) {
            src = Blend::InvSrcAlpha;
            dst = Blend::SrcAlpha;
        }
        glBlendFunc(blendFactor(src), blendFactor(dst));
        glBlendEquation(blendEquation(s.renderState(RenderState::BlendOp)));
    } else {
        glDisable(GL_BLEND);
    }
    // Direct3D's front faces turn clockwise on the screen; with the top row first in GL's
    // framebuffers, that is counter-clockwise in GL's window coordinates.
    switch (s.renderState(RenderState::CullMode)) {
        // The cull mode names the winding to drop. Cw drops Direct3D's front faces, which are
        // GL_FRONT under the GL_CCW setting below.
        case Cull::Cw:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case Cull::Ccw:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
    }
    glFrontFace(GL_CCW);
    // Bits 0 to 3 enable red, green, blue and alpha, so a mask of 7 writes colour and leaves the
    // stored alpha alone.
    const std::uint32_t mask = s.renderState(RenderState::ColorWriteEnable);
    glColorMask((mask & 1) ? GL_TRUE : GL_FALSE, (mask & 2) ? GL_TRUE : GL_FALSE,
                (mask & 4) ? GL_TRUE : GL_FALSE, (mask & 8) ? GL_TRUE : GL_FALSE);
    if (s.renderState(RenderState::DitherEnable) != 0) {
        glEnable(GL_DITHER);
    } else {
        glDisable(GL_DITHER);
    }
    switch (s.renderState(RenderState::FillMode)) {
        case FillMode::Point:
            glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
            break;
        case FillMode::Wireframe:
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            break;
        default:
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            break;
    }
    if (s.renderState(RenderState::DepthClampEnable) != 0) {
        glEnable(GL_DEPTH_CLAMP);
    } else {
        glDisable(GL_DEPTH_CLAMP);
    }
    if (hasDepth && s.renderState(RenderState::StencilEnable) != 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(compareFunction(s.renderState(RenderState::StencilFunc)),
                      static_cast<GLint>(s.renderState(RenderState::StencilRef)),
                      s.renderState(RenderState::StencilMask));
        glStencilOp(stencilOperation(s.renderState(RenderState::StencilFail)),
                    stencilOperation(s.renderState(RenderState::StencilZFail)),
                    stencilOperation(s.renderState(RenderState::StencilPass)));
        glStencilMask(s.renderState(RenderState::StencilWriteMask));
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    // GL rejects a point size of zero or less with an error, so sizes are raised to at least 1;
    // 0.5 becomes 1.
    glPointSize(std::max(1.0f, s.renderStateFloat(RenderState::PointSize)));
}

void GlDevice::applySamplers() {
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        const auto* t = static_cast<const GlTexture*>(state_.textures[stage].get());
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, t != nullptr ? t->name() : 0);
        // The six values that decide a sampler object's state, gathered so that one comparison can
        // detect a change. The border colour is kept as its raw ARGB bits in a GLint. Anisotropic
        // magnification falls back to linear.
        const std::array<GLint, 6> want = {
            minFilter(state_.stageState(stage, StageState::MinFilter),
                      state_.stageState(stage, StageState::MipFilter)),
            state_.stageState(stage, StageState::MagFilter) == TextureFilter::Linear ||
                    state_.stageState(stage, StageState::MagFilter) == TextureFilter::Anisotropic
                ? GL_LINEAR
                : GL_NEAREST,
            addressMode(state_.stageState(stage, StageState::AddressU)),
            addressMode(state_.stageState(stage, StageState::AddressV)),
            static_cast<GLint>(state_.stageState(stage, StageState::BorderColor)),
            static_cast<GLint>(state_.stageState(stage, StageState::MaxMipLevel)),
        };
        glBindSampler(stage, samplers_[stage]);
        // The flag stays false until one full pass has written both samplers. Code that changes or
        // recreates the sampler objects must clear it, or this test would skip needed writes.
        if (samplerStateValid_ && samplerState_[stage] == want) {
            continue;
        }
        samplerState_[stage] = want;
        const GLuint sampler = samplers_[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, want[0]);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, want[1]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, want[2]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, want[3]);
        float border[4];
        putArgb(border, static_cast<std::uint32_t>(want[4]));
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        // MaxMipLevel names the most detailed level that may be used, which is a lower bound on
        // LOD in GL: a value of 2 keeps levels 0 and 1 from being sampled.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(want[5]));
    }
    samplerStateValid_ = true;
}

}  // namespace gfx::gl
