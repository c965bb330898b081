/*
 * Runs a Direct3D-style device on top of an OpenGL context: it creates the device and its
 * resources, clears, draws, switches render targets and copies depth. create() and reset() settle
 * the back buffer's size and check its formats before one is made, and a draw is refused until
 * beginScene() has been called. Just before each draw, prepareDraw() turns the state held in
 * state_ into a uniform block, a matching program and vertex bindings. Several members remember
 * what GL was last given so that unchanged state is not sent again, so code that changes such a
 * binding must also refresh or drop what is remembered.
 */
#include "platform/gfx/gl/gl_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gfx/format_info.hpp"
#include "platform/gfx/gl/gl_translate.hpp"
#include "platform/gfx/vertex_format.hpp"

namespace gfx::gl {

// The base class is initialised before the members, so state_ is handed over here before its own
// constructor has run. The base constructor may keep a reference to it but must not read it.
GlDevice::GlDevice(std::shared_ptr<GlShared> shared, const GlCapabilities& caps, std::uint32_t adapter)
    : StateDevice(state_), shared_(std::move(shared)), caps_(caps), adapter_(adapter) {}

// The owns() overloads tell by dynamic type whether a resource belongs to this GL backend. The
// draw path later uses a plain static_cast on the stream and index buffers, which is valid only
// for objects that would pass this test.
bool GlDevice::owns(const Texture& texture) const {
    return dynamic_cast<const GlTexture*>(&texture) != nullptr;
}

bool GlDevice::owns(const VertexBuffer& buffer) const {
    return dynamic_cast<const GlVertexBuffer*>(&buffer) != nullptr;
}

bool GlDevice::owns(const IndexBuffer& buffer) const {
    return dynamic_cast<const GlIndexBuffer*>(&buffer) != nullptr;
}

// Builds a device in order: context, parameters, GL objects, back buffer. `out` stays empty unless
// every step succeeds, while `params` is changed in place, so the caller sees the size that was
// chosen.
Result GlDevice::create(std::unique_ptr<GlContext> context, const GlCapabilities& caps, std::uint32_t adapter,
                        PresentParameters& params, std::unique_ptr<Device>& out, std::string& error) {
    out.reset();
    auto shared = std::make_shared<GlShared>();
    shared->context = std::move(context);
    if (!shared->current()) {
        error = "the OpenGL context cannot be made current";
        return kErrNotAvailable;
    }
    // From here an early return destroys the device, and its destructor cleans up whatever was
    // made. Names not generated yet are still 0, which the glDelete calls ignore.
    auto device = std::make_unique<GlDevice>(std::move(shared), caps, adapter);
    int w = 0;
    int h = 0;
    if (device->shared_->context->windowSize(w, h)) {
        // A windowed swap chain with no size takes the window's.
        if (params.backBufferWidth == 0) {
            params.backBufferWidth = static_cast<std::uint32_t>(w);
        }
        if (params.backBufferHeight == 0) {
            params.backBufferHeight = static_cast<std::uint32_t>(h);
        }
    }
    if (!device->checkParameters(params)) {
        error = "the swap chain's size or formats are not offered";
        return kErrNotAvailable;
    }
    if (!device->initialise(error)) {
        return kErrNotAvailable;
    }
    const Result made = device->createBackBuffer(params);
    if (failed(made)) {
        error = "the back buffer cannot be made";
        return made;
    }
    out = std::move(device);
    return kOk;
}

// The GL names can only be deleted while the context is current; if that fails they are left
// alone. shared_ is declared before the other data members, so it is destroyed after them and the
// context reference outlives the programs and surfaces.
GlDevice::~GlDevice() {
    if (!shared_->current()) {
        return;
    }
    releaseBackBuffer();
    glDeleteBuffers(static_cast<GLsizei>(ubos_.size()), ubos_.data());
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &presentVao_);
    glDeleteSamplers(2, samplers_);
    glDeleteSamplers(2, presentSamplers_);
    glDeleteTextures(1, &gammaTexture_);
    glDeleteFramebuffers(1, &targetFbo_);
    glDeleteFramebuffers(2, copyFbos_);
}

// Used by both create() and reset() once a zero size has been filled in from the window. A size
// still at zero here means there was no window to take it from, and it is refused.
bool GlDevice::checkParameters(PresentParameters& params) const {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
        params.backBufferWidth > caps_.maxTextureSize || params.backBufferHeight > caps_.maxTextureSize) {
        return false;
    }
    if (params.backBufferFormat == Format::Unknown || !caps_.isColourTarget(params.backBufferFormat)) {
        return false;
    }
    // The depth format matters only when the device is to make the depth buffer itself; otherwise
    // autoDepthStencilFormat is not looked at.
    if (params.enableAutoDepthStencil &&
        !caps_.matches(params.backBufferFormat, params.autoDepthStencilFormat)) {
        return false;
    }
    // Zero means no multisampling and needs no check. Other values must be at most 16 and be
    // offered for this particular colour format.
    if (params.multiSampleType != 0 &&
        (params.multiSampleType > 16 ||
         !caps_.offersSamples(params.backBufferFormat, params.multiSampleType))) {
        return false;
    }
    return true;
}

// Makes the GL objects that do not depend on the back buffer's size, so reset() does not repeat
// this. Both programs are built first, so a shader problem ends the attempt before any buffers
// exist.
bool GlDevice::initialise(std::string& error) {
    if (!presentProgram_.build(kPresentVertexShader, kPresentFragmentShader, error)) {
        return false;
    }
    FixedFunctionKey plain;
    Program* fixed = programFor(plain);
    if (fixed == nullptr) {
        // programFor() reports failure only as a null pointer, so the same sources are built once
        // more in a throwaway program to obtain the compiler's message.
        std::string reason;
        Program probe;
        probe.build(fixedFunctionSource(kFixedFunctionVertexShader, plain).c_str(),
                    fixedFunctionSource(kFixedFunctionFragmentShader, plain).c_str(), reason);
        error = "the fixed-function program does not build: " + reason;
        return false;
    }
    const GLuint block = glGetUniformBlockIndex(fixed->id(), "FixedFunction");
    GLint blockSize = 0;
    glGetActiveUniformBlockiv(fixed->id(), block, GL_UNIFORM_BLOCK_DATA_SIZE, &blockSize);
    // The C++ mirror of the block must match what the compiler laid out.
    const char* probeNames[] = {"uFogColour", "uLights[1].diffuse", "bTexCoordIndex"};
    // Three members spread over the block are compared instead of all of them: a shift in the
    // layout before any of the three shows up as a different offset.
    GLuint probeIndices[3];
    glGetUniformIndices(fixed->id(), 3, probeNames, probeIndices);
    // Starting at -1 makes a failed query count as a mismatch, since no offsetof value is
    // negative.
    GLint offsets[3] = {-1, -1, -1};
    glGetActiveUniformsiv(fixed->id(), 3, probeIndices, GL_UNIFORM_OFFSET, offsets);
    // The block may be smaller than the C++ struct but not larger, because uploads supply exactly
    // sizeof(FixedFunctionBlock) bytes. The expected offset of uLights[1].diffuse is the start of
    // the array plus one whole LightBlock, which takes diffuse to be the first member; moving it
    // inside LightBlock means changing this sum too.
    if (block == GL_INVALID_INDEX || blockSize > static_cast<GLint>(sizeof(FixedFunctionBlock)) ||
        offsets[0] != static_cast<GLint>(offsetof(FixedFunctionBlock, fogColour)) ||
        offsets[1] != static_cast<GLint>(offsetof(FixedFunctionBlock, lights) +
                                         sizeof(FixedFunctionBlock::LightBlock)) ||
        offsets[2] != static_cast<GLint>(offsetof(FixedFunctionBlock, texCoordIndex))) {
        error = "the fixed-function uniform block does not have the expected layout";
        return false;
    }
    // glUniform1i writes to the program in use, so glUseProgram comes first. The frame is read
    // from texture unit 0 and the gamma ramp from unit 1.
    glUseProgram(presentProgram_.id());
    glUniform1i(glGetUniformLocation(presentProgram_.id(), "uFrame"), 0);
    glUniform1i(glGetUniformLocation(presentProgram_.id(), "uGamma"), 1);

    glGenBuffers(static_cast<GLsizei>(ubos_.size()), ubos_.data());
    for (GLuint ubo : ubos_) {
        glBindBuffer(GL_UNIFORM_BUFFER, ubo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(FixedFunctionBlock), nullptr, GL_DYNAMIC_DRAW);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubos_[0]);

    glGenVertexArrays(1, &vao_);
    glGenVertexArrays(1, &presentVao_);
    glGenSamplers(2, samplers_);
    glGenSamplers(2, presentSamplers_);
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(presentSamplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(presentSamplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(presentSamplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(presentSamplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenTextures(1, &gammaTexture_);
    setGammaRamp(GammaFlags::NoCalibration, GammaRamp::identity());
    glGenFramebuffers(1, &targetFbo_);
    glGenFramebuffers(2, copyFbos_);

    // Direct3D projections put visible depth in 0..w, while GL by default expects -w..w. This
    // switches the depth range only; the lower-left origin is GL's default.
    if (caps_.clipControl) {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }
    // Rows are treated as tightly packed. With GL's default alignment of 4, a row of three 16-bit
    // pixels (6 bytes) would be read as 8 bytes, and each following row would start 2 bytes too
    // late.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL holds an error until it is asked for, so this one read covers the calls above.
    return glGetError() == GL_NO_ERROR;
}

Result GlDevice::testCooperativeLevel() {
    // GL keeps its device; a window that changed size or moved to another display stands in for
    // a device that needs a reset.
    int w = 0;
    int h = 0;
    // When the context reports no window size, the comparison is skipped and the device is never
    // said to need a reset.
    if (shared_->context->windowSize(w, h) &&
        (w != windowWidth_ || h != windowHeight_ || shared_->context->displayIndex() != windowDisplay_)) {
        return kErrDeviceNotReset;
    }
    return kOk;
}

// Parameters are checked before anything is changed, so a refused reset leaves an open scene open.
// Once they pass, the scene is closed even if making the back buffer then fails.
Result GlDevice::reset(PresentParameters& params) {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    int w = 0;
    int h = 0;
    if (shared_->context->windowSize(w, h)) {
        if (params.backBufferWidth == 0) {
            params.backBufferWidth = static_cast<std::uint32_t>(w);
        }
        if (params.backBufferHeight == 0) {
            params.backBufferHeight = static_cast<std::uint32_t>(h);
        }
    }
    if (!checkParameters(params)) {
        return kErrInvalidCall;
    }
    inScene_ = false;
    return createBackBuffer(params);
}

// Scenes are only a flag here and cause no GL work. The flag makes prepareDraw() refuse draws
// outside a scene, and a second beginScene() without endScene() is an error; clear() does not look
// at it.
Result GlDevice::beginScene() {
    if (inScene_) {
        return kErrInvalidCall;
    }
    inScene_ = true;
    return kOk;
}

Result GlDevice::endScene() {
    if (!inScene_) {
        return kErrInvalidCall;
    }
    inScene_ = false;
    return kOk;
}

Result GlDevice::clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    bindCurrentTarget();
    const Viewport& vp = state_.viewport;
    // glClear ignores the viewport but obeys the scissor box, so the box is what limits the clear
    // to the viewport's rectangle. It must be switched off again afterwards or it would cut later
    // drawing.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
              static_cast<GLsizei>(vp.height));
    GLbitfield mask = 0;
    if (flags & ClearFlags::Target) {
        float c[4];
        putArgb(c, colour);
        // Clears go through the write masks as well. Colour, depth and stencil writes are each
        // opened before their clear, as a mask left closed by an earlier draw would make it do
        // nothing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & ClearFlags::ZBuffer) && currentDepth_) {
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Depth and stencil bits are skipped when no depth surface is set. If the surface has no
    // stencil, GL itself ignores the stencil bit. The value is cut to 8 bits, so 0x1FF clears to
    // 0xFF.
    if ((flags & ClearFlags::Stencil) && currentDepth_) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    return kOk;
}

// Shared first half of both draw calls. It validates the state, fills the uniform block, picks the
// program from a key derived from that same block, and binds target, program, samplers and
// vertices. Callers must stop on a failure, because the stream buffer is known to be present and
// valid only after kOk.
Result GlDevice::prepareDraw(std::uint32_t& glMode, PrimitiveType type) {
    if (!inScene_ || !shared_->current()) {
        return kErrInvalidCall;
    }
    GLenum mode = 0;
    const VertexLayout layout = decodeFvf(state_.fvf);
    const auto* vb = static_cast<const GlVertexBuffer*>(state_.stream0.get());
    if (!primitiveMode(type, mode) || !layout.valid || vb == nullptr || !vb->buffer().valid() ||
        state_.stream0Stride == 0) {
        return kErrInvalidCall;
    }
    glMode = mode;
    FixedFunctionBlock block;
    fillBlock(block, layout.pretransformed, layout.normal != kAbsent, layout.diffuse != kAbsent,
              layout.specular != kAbsent);
    Program* program = programFor(keyOf(block));
    if (program == nullptr) {
        return kErrInvalidCall;
    }
    bindCurrentTarget();
    glUseProgram(program->id());
    // Must come before bindVertices() and before an index buffer is bound: the attribute pointers
    // and the element buffer binding are both stored in the vertex array object that is current.
    glBindVertexArray(vao_);
    applyFixedState(layout.pretransformed);
    applySamplers();

    // Consecutive draws with the same block reuse the buffer still attached to binding point 0. A
    // changed block goes into the next of the 64 buffers, so the one used by the preceding draw is
    // not overwritten. The index starts at 0 and is advanced first: the first upload fills buffer
    // 1 and the 64th wraps to buffer 0.
    if (!uploadedValid_ || std::memcmp(&block, &uploaded_, sizeof block) != 0) {
        uboIndex_ = (uboIndex_ + 1) % ubos_.size();
        const GLuint ubo = ubos_[uboIndex_];
        glBindBuffer(GL_UNIFORM_BUFFER, ubo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo);
        uploaded_ = block;
        uploadedValid_ = true;
    }
    bindVertices();
    return kOk;
}

// Points the attributes at stream 0 and skips the work when buffer, vertex format and stride are
// those of the previous draw. Requires vao_ to be bound.
void GlDevice::bindVertices() {
    const auto* vb = static_cast<const GlVertexBuffer*>(state_.stream0.get());
    const GlBuffer* buffer = &vb->buffer();
    // Called ahead of the early return so that a draw reusing the old pointers still marks the
    // buffer as used.
    buffer->markUsed();
    // The GL name is compared as well as the object's address, because one buffer object may move
    // on to another GL buffer, and the stored pointers would then still refer to the old one.
    if (buffer == boundBuffer_ && buffer->name() == boundName_ && boundFvf_ == state_.fvf &&
        boundStride_ == state_.stream0Stride) {
        return;
    }
    boundBuffer_ = buffer;
    boundName_ = buffer->name();
    boundFvf_ = state_.fvf;
    boundStride_ = state_.stream0Stride;
    const VertexLayout l = decodeFvf(state_.fvf);
    const auto stride = static_cast<GLsizei>(state_.stream0Stride);
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time of
    // the call, so this bind has to precede the attribute setup below.
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name());
    // Sets up one shader input. An element missing from the vertex format has its array disabled,
    // and the shader then reads the constant fallback for every vertex: white for diffuse, black
    // with alpha 1 for specular.
    auto attribute = [&](GLuint location, std::int32_t offset, GLint size, GLenum type, GLboolean normalised,
                         const float(&fallback)[4]) {
        if (offset == kAbsent) {
            glDisableVertexAttribArray(location);
            glVertexAttrib4fv(location, fallback);
            return;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalised, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    };
    static constexpr float kZero[4] = {0, 0, 0, 1};
    static constexpr float kWhite[4] = {1, 1, 1, 1};
    static constexpr float kNoSpecular[4] = {0, 0, 0, 1};
    // Pretransformed positions carry a fourth float. For the three-float form GL supplies 1 as the
    // fourth component.
    attribute(0, l.position, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, kZero);
    attribute(1, l.normal, 3, GL_FLOAT, GL_FALSE, kZero);
    // Packed 0xAARRGGBB colours are the bytes B, G, R, A: GL reads them as BGRA.
    attribute(2, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kWhite);
    attribute(3, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kNoSpecular);
    // Texture coordinates take locations 4 to 7. With texCount 1, location 4 reads the vertex data
    // and 5 to 7 get the constant; the size 2 passed for those is not used.
    for (std::uint32_t i = 0; i < 4; ++i) {
        attribute(4 + i, i < l.texCount ? l.tex[i] : kAbsent,
                  i < l.texCount ? static_cast<GLint>(l.texSize[i]) : 2, GL_FLOAT, GL_FALSE, kZero);
    }
}

Result GlDevice::drawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
    std::uint32_t mode = 0;
    const Result ready = prepareDraw(mode, type);
    if (failed(ready)) {
        return ready;
    }
    const std::uint32_t count = vertexCountOf(type, primitiveCount);
    const auto* vb = static_cast<const GlVertexBuffer*>(state_.stream0.get());
    // Computed in 64 bits so that startVertex + count cannot wrap around and pass the check. With
    // startVertex 10, count 12 and stride 24 the draw needs (10 + 12) * 24 = 528 bytes, and a
    // shorter buffer is refused.
    const std::uint64_t end = (std::uint64_t{startVertex} + count) * state_.stream0Stride;
    if (count == 0 || end > vb->length()) {
        return kErrInvalidCall;
    }
    glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return kOk;
}

Result GlDevice::drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                      std::uint32_t startIndex, std::uint32_t primitiveCount) {
    std::uint32_t mode = 0;
    const Result ready = prepareDraw(mode, type);
    if (failed(ready)) {
        return ready;
    }
    const auto* ib = static_cast<const GlIndexBuffer*>(state_.indices.get());
    const std::uint32_t count = vertexCountOf(type, primitiveCount);
    // Indices are two bytes each, since createIndexBuffer() accepts only Index16. Starting at
    // index 6 and reading 12 needs (6 + 12) * 2 = 36 bytes. numVertices must not be zero, or the
    // range end computed below would fall before minIndex.
    if (ib == nullptr || !ib->buffer().valid() || count == 0 ||
        (std::uint64_t{startIndex} + count) * 2 > ib->length() || numVertices == 0) {
        return kErrInvalidCall;
    }
    ib->buffer().markUsed();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->buffer().name());
    // The range minIndex to minIndex + numVertices - 1 describes the indices as stored; GL adds
    // baseVertexIndex to each one afterwards. The pointer argument is a byte offset into the bound
    // index buffer, so startIndex 6 becomes 12.
    glDrawRangeElementsBaseVertex(mode, minIndex, minIndex + numVertices - 1, static_cast<GLsizei>(count),
                                  GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                                  static_cast<GLint>(state_.baseVertexIndex));
    return kOk;
}

// Depth formats are turned away here and go through createDepthStencilSurface(). Render targets
// and ordinary textures are checked against different capabilities.
Result GlDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                               std::uint32_t usage, Format format, Pool pool, TexturePtr& out) {
    out.reset();
    GlFormat f;
    const bool renderTarget = (usage & Usage::RenderTarget) != 0;
    if (width == 0 || height == 0 || width > caps_.maxTextureSize || height > caps_.maxTextureSize ||
        !glFormatOf(format, f) || f.depth || (renderTarget && !caps_.isColourTarget(format)) ||
        (!renderTarget && !caps_.isTextureFormat(format, true)) || !shared_->current()) {
        return kErrInvalidCall;
    }
    const std::uint32_t full = fullMipCount(width, height);
    // Zero asks for the full chain and larger requests are cut to it: a 256x64 texture has at most
    // 9 levels, down to 1x1.
    const std::uint32_t n = levels == 0 || levels > full ? full : levels;
    // Empties errors left by earlier calls, so that the check after the allocation speaks only for
    // this texture.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    // Storage made at once for the whole chain: a chain specified level by level is held twice
    // by Mesa (each level on its own, then the whole) until the texture is first drawn with.
    const bool immutable = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    if (immutable) {
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(n), f.internalFormat, static_cast<GLsizei>(width),
                       static_cast<GLsizei>(height));
    }
    std::vector<std::uint8_t> zeros;
    for (std::uint32_t level = 0; level < n; ++level) {
        const auto w = static_cast<GLsizei>(mipExtent(width, level));
        const auto h = static_cast<GLsizei>(mipExtent(height, level));
        if (f.compressed) {
            // GL rejects compressed data whose size does not fit the level, so the buffer is sized
            // anew for each one. Level 0 is the largest, which lets later levels reuse its memory.
            zeros.assign(levelBytes(format, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)), 0);
            if (immutable) {
                glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h,
                                          f.internalFormat, static_cast<GLsizei>(zeros.size()), zeros.data());
            } else {
                glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), f.internalFormat, w, h, 0,
                                       static_cast<GLsizei>(zeros.size()), zeros.data());
            }
        } else if (!immutable) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(f.internalFormat), w, h,
                         0, f.format, f.type, nullptr);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is 1000. Without this limit, a level-by-level texture with a
    // shortened chain would count as incomplete when sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(n - 1));
    const GLenum error = glGetError();
    // The new texture has replaced whatever unit 0 held, so the remembered sampler state no longer
    // describes GL. This is done before the error check because a failed creation disturbs the
    // unit as well.
    samplerStateValid_ = false;
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return error == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kErrInvalidCall;
    }
    SurfaceDesc top;
    top.format = format;
    top.type = ResourceType::Surface;
    top.usage = usage;
    top.pool = pool;
    top.width = width;
    top.height = height;
    out = std::make_shared<GlTexture>(shared_, name, top, n);
    return kOk;
}

Result GlDevice::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                                    VertexBufferPtr& out) {
    out.reset();
    if (length == 0) {
        return kErrInvalidCall;
    }
    auto vb = std::make_shared<GlVertexBuffer>(shared_, VertexBufferDesc{length, usage, fvf, pool});
    // The buffer's constructor cannot return a Result, so failure to get storage is seen by asking
    // whether the GL buffer is valid.
    if (!vb->buffer().valid()) {
        return kErrOutOfVideoMemory;
    }
    out = std::move(vb);
    return kOk;
}

Result GlDevice::createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                                   IndexBufferPtr& out) {
    out.reset();
    if (length == 0 || format != Format::Index16) {
        return kErrInvalidCall;
    }
    auto ib = std::make_shared<GlIndexBuffer>(shared_, IndexBufferDesc{length, usage, format, pool});
    if (!ib->buffer().valid()) {
        return kErrOutOfVideoMemory;
    }
    out = std::move(ib);
    return kOk;
}

Result GlDevice::createDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                           MultiSampleType multiSample, SurfacePtr& out) {
    out.reset();
    GlFormat f;
    if (width == 0 || height == 0 || width > caps_.maxTextureSize || height > caps_.maxTextureSize ||
        !caps_.isDepthTarget(format) || !glFormatOf(format, f) || multiSample > caps_.maxSamples ||
        !shared_->current()) {
        return kErrInvalidCall;
    }
    // Clears old errors first, as in createTexture(), so that an out-of-memory result can be
    // pinned on this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (multiSample > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(multiSample), f.internalFormat,
                                         static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, f.internalFormat, static_cast<GLsizei>(width),
                              static_cast<GLsizei>(height));
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &rb);
        return error == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory : kErrInvalidCall;
    }
    out = std::make_shared<GlSurface>(shared_, rb, depthDesc(format, width, height, multiSample));
    return kOk;
}

// A null colour keeps the current colour target, whereas a null depth removes the depth surface.
// The current target is replaced only after every check has passed.
Result GlDevice::setRenderTarget(const SurfacePtr& colour, const SurfacePtr& depth) {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    const SurfacePtr newColour = colour ? colour : currentColour_;
    const auto* c = dynamic_cast<const GlSurface*>(newColour.get());
    const auto* d = dynamic_cast<const GlSurface*>(depth.get());
    if (c == nullptr || (depth && d == nullptr) || c->kind() == GlSurface::Kind::BackDepth ||
        c->kind() == GlSurface::Kind::DepthBuffer ||
        (d != nullptr && d->kind() != GlSurface::Kind::BackDepth &&
         d->kind() != GlSurface::Kind::DepthBuffer)) {
        return kErrInvalidCall;
    }
    SurfaceDesc cd;
    c->getDesc(cd);
    if (c->kind() == GlSurface::Kind::TextureLevel) {
        if (!c->texture()->isRenderTarget()) {
            return kErrInvalidCall;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c->texture()->name(),
                               static_cast<GLint>(c->level()));
        // Detaching the combined point clears both depth and stencil. Otherwise the stencil of an
        // earlier depth-stencil surface would stay attached beside a new depth-only one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (d != nullptr) {
            if (d->kind() != GlSurface::Kind::DepthBuffer) {
                glBindFramebuffer(GL_FRAMEBUFFER, backFbo_);
                return kErrInvalidCall;  // the back buffer's depth belongs to the back buffer
            }
            SurfaceDesc dd;
            d->getDesc(dd);
            GlFormat f;
            glFormatOf(dd.format, f);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                      f.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                      GL_RENDERBUFFER, d->renderbuffer());
        }
        // Attachments that are each acceptable may still not work together, for example with
        // unequal sample counts, and only GL can tell for this driver.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            bindCurrentTarget();
            return kErrInvalidCall;
        }
    }
    currentColour_ = newColour;
    currentDepth_ = depth;
    targetWidth_ = cd.width;
    targetHeight_ = cd.height;
    targetChanged(cd.width, cd.height);
    bindCurrentTarget();
    return kOk;
}

// Returns false for a surface that is not depth or when the framebuffer is incomplete. The back
// buffer's depth is reached through backFbo_, which already holds it; other depth buffers are
// attached to `scratch`, so the read and draw sides need different ones.
bool GlDevice::bindDepthFramebuffer(GLenum target, const GlSurface& s, GLuint scratch) {
    if (s.kind() == GlSurface::Kind::BackDepth) {
        glBindFramebuffer(target, backFbo_);
        return true;
    }
    if (s.kind() != GlSurface::Kind::DepthBuffer) {
        return false;
    }
    SurfaceDesc desc;
    s.getDesc(desc);
    GlFormat f;
    glFormatOf(desc.format, f);
    glBindFramebuffer(target, scratch);
    // Stale attachments of an earlier copy go first: a framebuffer holds depth or depth-stencil.
    glFramebufferRenderbuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(target, f.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, s.renderbuffer());
    // A framebuffer without colour reads and draws no colour.
    if (target == GL_READ_FRAMEBUFFER) {
        glReadBuffer(GL_NONE);
    } else {
        glDrawBuffer(GL_NONE);
    }
    return glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

// Copies depth only, leaving the destination's stencil as it was. Surfaces of different sizes are
// scaled. A surface of the wrong kind gives kErrInvalidCall, while a format mismatch or
// multisampling gives kErrNotAvailable.
Result GlDevice::copyDepth(const SurfacePtr& from, const SurfacePtr& to) {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    const auto* src = dynamic_cast<const GlSurface*>(from.get());
    const auto* dst = dynamic_cast<const GlSurface*>(to.get());
    if (src == nullptr || dst == nullptr || src == dst) {
        return kErrInvalidCall;
    }
    SurfaceDesc sd;
    SurfaceDesc dd;
    src->getDesc(sd);
    dst->getDesc(dd);
    // Blits out of or into a multisampled buffer cannot scale, and depth only copies between equal
    // formats.
    if (sd.format != dd.format || sd.multiSampleType != 0 || dd.multiSampleType != 0 || sd.width == 0 ||
        sd.height == 0 || dd.width == 0 || dd.height == 0) {
        return kErrNotAvailable;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    Result result = kErrInvalidCall;
    if (bindDepthFramebuffer(GL_READ_FRAMEBUFFER, *src, copyFbos_[0]) &&
        bindDepthFramebuffer(GL_DRAW_FRAMEBUFFER, *dst, copyFbos_[1])) {
        // Surfaces hold their top row first in both, so the rows need no flip.
        glDisable(GL_SCISSOR_TEST);
        // The scissor test is off because it would clip the blit. GL allows only GL_NEAREST for
        // depth, even when the sizes differ.
        glBlitFramebuffer(0, 0, static_cast<GLint>(sd.width), static_cast<GLint>(sd.height), 0, 0,
                          static_cast<GLint>(dd.width), static_cast<GLint>(dd.height), GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        result = glGetError() == GL_NO_ERROR ? kOk : kErrInvalidCall;
    }
    // The read and draw bindings were changed above, possibly halfway if the second bind failed,
    // so the current target is bound again on success and failure alike.
    bindCurrentTarget();
    return result;
}

}  // namespace gfx::gl
