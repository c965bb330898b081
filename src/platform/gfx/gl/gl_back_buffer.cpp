/*
 * Builds the framebuffers a frame passes through and carries the finished frame to the window or,
 * offscreen, to a front texture. createBackBuffer() has to succeed before present() or
 * getFrontBuffer() has anything to show. present() takes a plain copy where that gives the same
 * picture and the gamma pass otherwise; getFrontBuffer() reads the front texture or runs the pass
 * again. These steps change GL state that the draw code keeps track of, so they clear
 * uploadedValid_, samplerStateValid_ or boundBuffer_ as needed and finish by binding the current
 * target again.
 */
#include <vector>

#include "platform/gfx/gl/gl_device.hpp"

// The back buffer the device draws into, and the present pass that takes it to the window
// through the gamma ramp (or, offscreen, into a picture of the window).
namespace gfx::gl {

namespace {

// Leaves the new texture bound on whichever unit is active, so remembered texture bindings are
// stale afterwards. The storage has no defined contents yet. GL's default minifying filter expects
// mip levels, and with level 0 alone the texture would be incomplete without the parameters set
// here.
GLuint makeColourTexture(GLenum internalFormat, GLenum format, GLenum type, GLsizei w, GLsizei h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

}  // namespace

// Can be called again for new parameters, since it releases the earlier buffers first. The
// surfaces, target size and states are replaced only once the framebuffer has proved complete.
Result GlDevice::createBackBuffer(const PresentParameters& params) {
    releaseBackBuffer();
    params_ = params;
    GlFormat colour;
    glFormatOf(params.backBufferFormat, colour);
    const auto w = static_cast<GLsizei>(params.backBufferWidth);
    const auto h = static_cast<GLsizei>(params.backBufferHeight);
    // The multisample type serves directly as the sample count: 0 gives a texture the present pass
    // can read, while 4 gives a 4-sample renderbuffer, which cannot be sampled and needs the
    // resolve framebuffer made below.
    const auto samples = static_cast<GLsizei>(params.multiSampleType);

    glGenFramebuffers(1, &backFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, backFbo_);
    if (samples > 0) {
        glGenRenderbuffers(1, &backColourRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, backColourRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colour.internalFormat, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColourRb_);
    } else {
        backColourTexture_ = makeColourTexture(colour.internalFormat, colour.format, colour.type, w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backColourTexture_, 0);
    }
    GlFormat depth;
    // Without a depth buffer, or with a depth format glFormatOf() does not know, backDepthRb_
    // stays 0 and no depth surface is made further down.
    if (params.enableAutoDepthStencil && glFormatOf(params.autoDepthStencilFormat, depth)) {
        glGenRenderbuffers(1, &backDepthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepthRb_);
        // The attachments of a framebuffer must agree in their number of samples, or it is
        // incomplete.
        if (samples > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth.internalFormat, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depth.internalFormat, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depth.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, backDepthRb_);
    }
    // Failed allocations are reported as a GL error, so that is looked at along with completeness,
    // and running out of memory gets a result of its own.
    const GLenum error = glGetError();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        releaseBackBuffer();
        return error == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kErrNotAvailable;
    }
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        resolveTexture_ = makeColourTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
    }
    int ww = 0;
    int wh = 0;
    // Offscreen there is no window to present into, so a front texture of the back buffer's size
    // takes its place. With a window frontFbo_ stays 0, which getFrontBuffer() relies on.
    if (!shared_->context->windowSize(ww, wh)) {
        glGenFramebuffers(1, &frontFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, frontFbo_);
        frontTexture_ = makeColourTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0);
        ww = w;
        wh = h;
    }
    windowWidth_ = ww;
    windowHeight_ = wh;
    windowDisplay_ = shared_->context->displayIndex();
    drawnToFront_ = false;

    backSurface_ = std::make_shared<GlSurface>(GlSurface::Kind::BackBuffer, backBufferDesc(params));
    // Dropped first, so that a back buffer without depth does not keep the depth surface of the
    // one before.
    backDepthSurface_.reset();
    if (backDepthRb_ != 0) {
        backDepthSurface_ = std::make_shared<GlSurface>(GlSurface::Kind::BackDepth, backDepthDesc(params));
    }
    currentColour_ = backSurface_;
    currentDepth_ = backDepthSurface_;
    targetWidth_ = params.backBufferWidth;
    targetHeight_ = params.backBufferHeight;
    resetStates(params.enableAutoDepthStencil, params.backBufferWidth, params.backBufferHeight);
    uploadedValid_ = false;
    samplerStateValid_ = false;
    boundBuffer_ = nullptr;
    bindCurrentTarget();
    return kOk;
}

// GL ignores the name 0 when deleting, so this also works when nothing, or only part, was made.
// Setting the names to 0 matters later too: a non-zero backColourRb_ is the test for
// multisampling.
void GlDevice::releaseBackBuffer() {
    GLuint fbos[] = {backFbo_, resolveFbo_, frontFbo_};
    glDeleteFramebuffers(3, fbos);
    GLuint textures[] = {backColourTexture_, resolveTexture_, frontTexture_};
    glDeleteTextures(3, textures);
    GLuint rbs[] = {backColourRb_, backDepthRb_};
    glDeleteRenderbuffers(2, rbs);
    backFbo_ = resolveFbo_ = frontFbo_ = 0;
    backColourTexture_ = resolveTexture_ = frontTexture_ = 0;
    backColourRb_ = backDepthRb_ = 0;
}

// No colour target counts as the back buffer. For another surface targetFbo_ is bound as it
// stands, so its attachments must have been set already.
void GlDevice::bindCurrentTarget() {
    const auto* colour = static_cast<const GlSurface*>(currentColour_.get());
    if (colour == nullptr || colour->kind() == GlSurface::Kind::BackBuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, backFbo_);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

// For a multisampled buffer this rebinds the read and draw framebuffers, so callers bind their own
// target afterwards.
GLuint GlDevice::frameTexture() {
    if (backColourRb_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        const auto w = static_cast<GLint>(params_.backBufferWidth);
        const auto h = static_cast<GLint>(params_.backBufferHeight);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return resolveTexture_;
    }
    return backColourTexture_;
}

void GlDevice::drawPresentPass(GLuint targetFbo, int width, int height) {
    // Fetched before the target is bound, because frameTexture() may bind other framebuffers.
    const GLuint frame = frameTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, width, height);
    glDepthRange(0.0, 1.0);
    // Whatever the last draw left switched on could hide, blend or cut the picture, so each of
    // these is set outright.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(presentProgram_.id());
    glBindVertexArray(presentVao_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    const bool sameSize = static_cast<std::uint32_t>(width) == params_.backBufferWidth &&
                          static_cast<std::uint32_t>(height) == params_.backBufferHeight;
    // A sampler object overrides the texture's own filters. Index 0 serves an exact fit, index 1 a
    // scaled picture, such as 640 x 480 shown at 1280 x 960.
    glBindSampler(0, presentSamplers_[sameSize ? 0 : 1]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gammaTexture_);
    // With no sampler object on unit 1 the ramp texture's own nearest filter from setGammaRamp()
    // applies, so neighbouring entries are not mixed.
    glBindSampler(1, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(vao_);
    // The fixed-function state has to be applied afresh for the next draw.
    uploadedValid_ = false;
    samplerStateValid_ = false;
    boundBuffer_ = nullptr;
}

// Returns false before changing any GL state when a copy will not do, and the caller then runs
// drawPresentPass(). The copy exchanges top and bottom in the destination: with 480 rows, row 0 of
// the back buffer lands in row 479, the top one for GL.
bool GlDevice::blitPresent(GLuint targetFbo, int width, int height) {
    // A straight copy shows the same picture as the pass when the ramp changes nothing, no scaling
    // is needed and the back buffer has no alpha of its own to carry into the window.
    GlFormat colour;
    if (!(gamma_ == GammaRamp::identity()) || static_cast<std::uint32_t>(width) != params_.backBufferWidth ||
        static_cast<std::uint32_t>(height) != params_.backBufferHeight ||
        !glFormatOf(params_.backBufferFormat, colour) || colour.internalFormat != GL_RGB8) {
        return false;
    }
    // A multisampled buffer resolves first: a resolving copy cannot also turn the rows over.
    const GLuint source = backColourRb_ != 0 ? (frameTexture(), resolveFbo_) : backFbo_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The back buffer holds its top row first; the window wants its bottom row first.
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Unlike the pass, the copy binds no sampler or vertex array, so the other two records are
    // left alone.
    uploadedValid_ = false;
    return true;
}

Result GlDevice::present() {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    int w = 0;
    int h = 0;
    // The first picture goes through the pass: a software rasteriser keeps the code it made for
    // our program from run to run but makes the blit's anew in every process, and the first
    // picture (the loading screen) is the one that is waited for.
    const bool blitAllowed = presentedOnce_;
    presentedOnce_ = true;
    // The size is asked for at each present, so a window resized since the last one is filled by
    // the scaling pass, because blitPresent() turns down a size that differs.
    if (shared_->context->windowSize(w, h)) {
        if (!blitAllowed || !blitPresent(0, w, h)) {
            drawPresentPass(0, w, h);
        }
        shared_->context->swap();
    } else {
        if (!blitAllowed || !blitPresent(frontFbo_, windowWidth_, windowHeight_)) {
            drawPresentPass(frontFbo_, windowWidth_, windowHeight_);
        }
        drawnToFront_ = true;
        // No swap orders the work offscreen: hand it to the renderer, but do not wait for it. Reading
        // the picture back waits for what it needs.
        glFlush();
    }
    bindCurrentTarget();
    return kOk;
}

// Gives the picture as the window shows it, gamma included, top row first. On a lost context the
// result is empty, since out is cleared before the check.
Result GlDevice::getFrontBuffer(FrontBufferCopy& out) {
    out = FrontBufferCopy{};
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    int w = windowWidth_;
    int h = windowHeight_;
    GLuint readFbo = frontFbo_;
    GLuint scratchFbo = 0;
    GLuint scratchTexture = 0;
    // A window has no frontFbo_, and offscreen the front texture holds nothing until the first
    // present(). In both cases the pass draws what the back buffer holds at this moment.
    if (frontFbo_ == 0 || !drawnToFront_) {
        // A window's front buffer cannot be read back reliably: draw the last frame once more,
        // through the same pass, into a picture of the window's size.
        int ww = 0;
        int wh = 0;
        if (shared_->context->windowSize(ww, wh)) {
            w = ww;
            h = wh;
        }
        glGenFramebuffers(1, &scratchFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo);
        scratchTexture = makeColourTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratchTexture, 0);
        drawPresentPass(scratchFbo, w, h);
        readFbo = scratchFbo;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    // Four bytes a pixel suit GL's default row alignment of 4, so rows come without padding: 3
    // pixels take 12 bytes.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Deleting a bound framebuffer puts its binding back to 0, so bindCurrentTarget() has to
    // follow.
    if (scratchFbo != 0) {
        glDeleteFramebuffers(1, &scratchFbo);
        glDeleteTextures(1, &scratchTexture);
    }
    bindCurrentTarget();
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // With 480 rows, y = 0 reads GL row 479. Alpha is written as 0xFF whatever was read.
    for (int y = 0; y < h; ++y) {
        // GL's rows run bottom first.
        const std::uint8_t* row =
            &rgba[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4];
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * 4;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)] = makeArgb(0xFF, p[0], p[1], p[2]);
        }
    }
    return kOk;
}

// The ramp is kept twice: gamma_ for the identity test in blitPresent(), and a 256 x 1 texture for
// the present pass.
void GlDevice::setGammaRamp(std::uint32_t, const GammaRamp& ramp) {
    gamma_ = ramp;
    if (!shared_->current()) {
        return;
    }
    std::uint16_t table[256 * 4];
    // Each index becomes one RGBA texel, so index 255 fills table[1020] to table[1023]. Alpha is
    // not part of a ramp and stays at full.
    for (int i = 0; i < 256; ++i) {
        table[i * 4 + 0] = ramp.red[i];
        table[i * 4 + 1] = ramp.green[i];
        table[i * 4 + 2] = ramp.blue[i];
        table[i * 4 + 3] = 0xFFFF;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gammaTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, 256, 1, 0, GL_RGBA, GL_UNSIGNED_SHORT, table);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unit 1 is now active and holds the ramp, which the draw code's sampler record does not know.
    samplerStateValid_ = false;
}

}  // namespace gfx::gl
