#include "platform/gfx/gl/gl_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gfx/format_info.hpp"
#include "platform/gfx/vertex_format.hpp"

namespace gfx::gl {

namespace {

GLenum blendFactor(std::uint32_t b) {
    switch (b) {
        case Blend::Zero:
            return GL_ZERO;
        case Blend::One:
            return GL_ONE;
        case Blend::SrcColor:
            return GL_SRC_COLOR;
        case Blend::InvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha:
            return GL_DST_ALPHA;
        case Blend::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor:
            return GL_DST_COLOR;
        case Blend::InvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum compareFunction(std::uint32_t c) {
    switch (c) {
        case Cmp::Never:
            return GL_NEVER;
        case Cmp::Less:
            return GL_LESS;
        case Cmp::Equal:
            return GL_EQUAL;
        case Cmp::LessEqual:
            return GL_LEQUAL;
        case Cmp::Greater:
            return GL_GREATER;
        case Cmp::NotEqual:
            return GL_NOTEQUAL;
        case Cmp::GreaterEqual:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum stencilOperation(std::uint32_t op) {
    switch (op) {
        case 2:
            return GL_ZERO;
        case 3:
            return GL_REPLACE;
        case 4:
            return GL_INCR;
        case 5:
            return GL_DECR;
        case 6:
            return GL_INVERT;
        case 7:
            return GL_INCR_WRAP;
        case 8:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLenum blendEquation(std::uint32_t op) {
    switch (op) {
        case BlendOp::Subtract:
            return GL_FUNC_SUBTRACT;
        case BlendOp::RevSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min:
            return GL_MIN;
        case BlendOp::Max:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

GLint addressMode(std::uint32_t a) {
    switch (a) {
        case TextureAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border:
            return GL_CLAMP_TO_BORDER;
        case TextureAddress::MirrorOnce:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

GLint minFilter(std::uint32_t minF, std::uint32_t mip) {
    const bool linear = minF == TextureFilter::Linear || minF == TextureFilter::Anisotropic;
    if (mip == TextureFilter::Point) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    if (mip == TextureFilter::Linear || mip == TextureFilter::Anisotropic) {
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

bool primitiveMode(PrimitiveType type, GLenum& mode) {
    switch (type) {
        case PrimitiveType::PointList:
            mode = GL_POINTS;
            return true;
        case PrimitiveType::LineList:
            mode = GL_LINES;
            return true;
        case PrimitiveType::LineStrip:
            mode = GL_LINE_STRIP;
            return true;
        case PrimitiveType::TriangleList:
            mode = GL_TRIANGLES;
            return true;
        case PrimitiveType::TriangleStrip:
            mode = GL_TRIANGLE_STRIP;
            return true;
        case PrimitiveType::TriangleFan:
            mode = GL_TRIANGLE_FAN;
            return true;
    }
    return false;
}

void putColour(float (&out)[4], const ColorValue& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void putArgb(float (&out)[4], std::uint32_t argb) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

void putMatrix(float (&out)[16], const Matrix& m) {
    std::memcpy(out, m.m, sizeof out);
}

Matrix product(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Where normals go under world x view: the inverse transpose of its upper 3 x 3. The shader's
// column c is row c of that matrix, which is column c of the inverse.
void putNormalMatrix(float (&out)[12], const Matrix& m) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    float inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (det != 0.0f && std::isfinite(det)) {
        const float k = 1.0f / det;
        inv[0][0] = (e * i - f * h) * k;
        inv[0][1] = (c * h - b * i) * k;
        inv[0][2] = (b * f - c * e) * k;
        inv[1][0] = (f * g - d * i) * k;
        inv[1][1] = (a * i - c * g) * k;
        inv[1][2] = (c * d - a * f) * k;
        inv[2][0] = (d * h - e * g) * k;
        inv[2][1] = (b * g - a * h) * k;
        inv[2][2] = (a * e - b * d) * k;
    }
    std::memset(out, 0, sizeof out);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            out[col * 4 + row] = inv[row][col];
        }
    }
}

Vector3 transformPoint(const Vector3& p, const Matrix& m) {
    return Vector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                   p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                   p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vector3 transformDirection(const Vector3& v, const Matrix& m) {
    return Vector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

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

FixedFunctionKey keyOf(const FixedFunctionBlock& b) {
    FixedFunctionKey key;
    auto& v = key.values;
    const bool lighting = b.flags[1] != 0;
    v[FixedFunctionKey::kFlags + 0] = b.flags[0];
    v[FixedFunctionKey::kFlags + 1] = b.flags[1];
    v[FixedFunctionKey::kFlags + 2] = lighting ? b.flags[2] : 0;
    v[FixedFunctionKey::kFlags + 3] = b.flags[3];
    v[FixedFunctionKey::kInputs + 0] = lighting ? b.inputs[0] : 0;
    v[FixedFunctionKey::kInputs + 1] = b.inputs[1];
    v[FixedFunctionKey::kInputs + 2] = b.inputs[2];
    v[FixedFunctionKey::kInputs + 3] = lighting && b.flags[3] != 0 ? b.inputs[3] : 0;
    for (int i = 0; i < 4; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kSources + i)] = lighting ? b.sources[i] : 0;
        v[static_cast<std::size_t>(FixedFunctionKey::kStage0 + i)] = b.stage0[i];
    }
    v[FixedFunctionKey::kTexCoordIndex + 0] = b.texCoordIndex[0];
    v[FixedFunctionKey::kTexCoordIndex + 1] = b.texCoordIndex[1];
    for (int i = 0; i < 3; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kStage0b + i)] = b.stage0b[i];
    }
    // Stage 1 only counts while stage 0 and stage 1 are both on.
    const bool stage1 = b.stage0[0] != static_cast<std::int32_t>(TextureOp::Disable) &&
                        b.stage1[0] != static_cast<std::int32_t>(TextureOp::Disable);
    v[FixedFunctionKey::kStage1] = stage1 ? b.stage1[0] : static_cast<std::int32_t>(TextureOp::Disable);
    if (stage1) {
        for (int i = 1; i < 4; ++i) {
            v[static_cast<std::size_t>(FixedFunctionKey::kStage1 + i)] = b.stage1[i];
        }
        for (int i = 0; i < 3; ++i) {
            v[static_cast<std::size_t>(FixedFunctionKey::kStage1b + i)] = b.stage1b[i];
        }
    }
    v[FixedFunctionKey::kAlphaTest + 0] = b.alphaTest[0];
    v[FixedFunctionKey::kAlphaTest + 1] = b.alphaTest[0] != 0 ? b.alphaTest[1] : 0;
    for (int i = 0; i < 3; ++i) {
        v[static_cast<std::size_t>(FixedFunctionKey::kFog + i)] = b.fog[i];
    }
    return key;
}

GlDevice::GlDevice(std::shared_ptr<GlShared> shared, const GlCapabilities& caps, std::uint32_t adapter)
    : shared_(std::move(shared)), caps_(caps), adapter_(adapter) {}

Result GlDevice::create(std::unique_ptr<GlContext> context, const GlCapabilities& caps, std::uint32_t adapter,
                        PresentParameters& params, std::unique_ptr<Device>& out, std::string& error) {
    out.reset();
    auto shared = std::make_shared<GlShared>();
    shared->context = std::move(context);
    if (!shared->current()) {
        error = "the OpenGL context cannot be made current";
        return kErrNotAvailable;
    }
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
}

bool GlDevice::checkParameters(PresentParameters& params) const {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
        params.backBufferWidth > caps_.maxTextureSize || params.backBufferHeight > caps_.maxTextureSize) {
        return false;
    }
    if (params.backBufferFormat == Format::Unknown || !caps_.isColourTarget(params.backBufferFormat)) {
        return false;
    }
    if (params.enableAutoDepthStencil &&
        !caps_.matches(params.backBufferFormat, params.autoDepthStencilFormat)) {
        return false;
    }
    if (params.multiSampleType == 1 || params.multiSampleType > 16 ||
        params.multiSampleType > caps_.maxSamplesFor(params.backBufferFormat)) {
        return false;
    }
    return true;
}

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
    glUniformBlockBinding(id, glGetUniformBlockIndex(id, "FixedFunction"), 0);
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uTexture0"), 0);
    glUniform1i(glGetUniformLocation(id, "uTexture1"), 1);
    return programs_.emplace(key, std::move(program)).first->second.get();
}

bool GlDevice::initialise(std::string& error) {
    if (!presentProgram_.build(kPresentVertexShader, kPresentFragmentShader, error)) {
        return false;
    }
    FixedFunctionKey plain;
    Program* fixed = programFor(plain);
    if (fixed == nullptr) {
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
    GLuint probeIndices[3];
    glGetUniformIndices(fixed->id(), 3, probeNames, probeIndices);
    GLint offsets[3] = {-1, -1, -1};
    glGetActiveUniformsiv(fixed->id(), 3, probeIndices, GL_UNIFORM_OFFSET, offsets);
    if (block == GL_INVALID_INDEX || blockSize > static_cast<GLint>(sizeof(FixedFunctionBlock)) ||
        offsets[0] != static_cast<GLint>(offsetof(FixedFunctionBlock, fogColour)) ||
        offsets[1] != static_cast<GLint>(offsetof(FixedFunctionBlock, lights) +
                                         sizeof(FixedFunctionBlock::LightBlock)) ||
        offsets[2] != static_cast<GLint>(offsetof(FixedFunctionBlock, texCoordIndex))) {
        error = "the fixed-function uniform block does not have the expected layout";
        return false;
    }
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

    if (caps_.clipControl) {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return glGetError() == GL_NO_ERROR;
}

Result GlDevice::createBackBuffer(const PresentParameters& params) {
    releaseBackBuffer();
    params_ = params;
    GlFormat colour;
    glFormatOf(params.backBufferFormat, colour);
    const auto w = static_cast<GLsizei>(params.backBufferWidth);
    const auto h = static_cast<GLsizei>(params.backBufferHeight);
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
    if (params.enableAutoDepthStencil && glFormatOf(params.autoDepthStencilFormat, depth)) {
        glGenRenderbuffers(1, &backDepthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepthRb_);
        if (samples > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth.internalFormat, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depth.internalFormat, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depth.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, backDepthRb_);
    }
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

    SurfaceDesc desc;
    desc.format = params.backBufferFormat;
    desc.usage = Usage::RenderTarget;
    desc.width = params.backBufferWidth;
    desc.height = params.backBufferHeight;
    desc.multiSampleType = params.multiSampleType;
    backSurface_ = std::make_shared<GlSurface>(GlSurface::Kind::BackBuffer, desc);
    backDepthSurface_.reset();
    if (backDepthRb_ != 0) {
        desc.format = params.autoDepthStencilFormat;
        desc.usage = Usage::DepthStencil;
        backDepthSurface_ = std::make_shared<GlSurface>(GlSurface::Kind::BackDepth, desc);
    }
    currentColour_ = backSurface_;
    currentDepth_ = backDepthSurface_;
    targetWidth_ = params.backBufferWidth;
    targetHeight_ = params.backBufferHeight;
    state_.resetToDefaults(params.enableAutoDepthStencil, params.backBufferWidth, params.backBufferHeight);
    uploadedValid_ = false;
    samplerStateValid_ = false;
    boundBuffer_ = nullptr;
    bindCurrentTarget();
    return kOk;
}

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

void GlDevice::bindCurrentTarget() {
    const auto* colour = static_cast<const GlSurface*>(currentColour_.get());
    if (colour == nullptr || colour->kind() == GlSurface::Kind::BackBuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, backFbo_);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

Result GlDevice::testCooperativeLevel() {
    // GL keeps its device; a window that changed size or moved to another display stands in for
    // a device that needs a reset.
    int w = 0;
    int h = 0;
    if (shared_->context->windowSize(w, h) &&
        (w != windowWidth_ || h != windowHeight_ || shared_->context->displayIndex() != windowDisplay_)) {
        return kErrDeviceNotReset;
    }
    return kOk;
}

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
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
              static_cast<GLsizei>(vp.height));
    GLbitfield mask = 0;
    if (flags & ClearFlags::Target) {
        float c[4];
        putArgb(c, colour);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & ClearFlags::ZBuffer) && currentDepth_) {
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & ClearFlags::Stencil) && currentDepth_) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    return kOk;
}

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
    const GLuint frame = frameTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, width, height);
    glDepthRange(0.0, 1.0);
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
    glBindSampler(0, presentSamplers_[sameSize ? 0 : 1]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gammaTexture_);
    glBindSampler(1, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(vao_);
    // The fixed-function state has to be applied afresh for the next draw.
    uploadedValid_ = false;
    samplerStateValid_ = false;
    boundBuffer_ = nullptr;
}

Result GlDevice::present() {
    if (!shared_->current()) {
        return kErrDeviceLost;
    }
    int w = 0;
    int h = 0;
    if (shared_->context->windowSize(w, h)) {
        drawPresentPass(0, w, h);
        shared_->context->swap();
    } else {
        drawPresentPass(frontFbo_, windowWidth_, windowHeight_);
        drawnToFront_ = true;
        // A window's swap waits for the frame; offscreen, the frame is done when Present returns too.
        glFinish();
    }
    bindCurrentTarget();
    return kOk;
}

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
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (scratchFbo != 0) {
        glDeleteFramebuffers(1, &scratchFbo);
        glDeleteTextures(1, &scratchTexture);
    }
    bindCurrentTarget();
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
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

void GlDevice::setGammaRamp(std::uint32_t, const GammaRamp& ramp) {
    gamma_ = ramp;
    if (!shared_->current()) {
        return;
    }
    std::uint16_t table[256 * 4];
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
    samplerStateValid_ = false;
}

Result GlDevice::setRenderState(RenderState state, std::uint32_t value) {
    if (!StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    state_.setRenderState(state, value);
    return kOk;
}

Result GlDevice::getRenderState(RenderState state, std::uint32_t& value) const {
    if (!StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    value = state_.renderState(state);
    return kOk;
}

Result GlDevice::setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    if (stage >= kMaxTextureStages || !StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    state_.setStageState(stage, state, value);
    return kOk;
}

Result GlDevice::getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& value) const {
    if (stage >= kMaxTextureStages || !StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    value = state_.stageState(stage, state);
    return kOk;
}

Result GlDevice::setTransform(TransformType type, const Matrix& m) {
    Matrix* target = state_.transform(type);
    if (target == nullptr) {
        return kErrInvalidCall;
    }
    *target = m;
    return kOk;
}

Result GlDevice::getTransform(TransformType type, Matrix& m) const {
    const Matrix* source = state_.transform(type);
    if (source == nullptr) {
        return kErrInvalidCall;
    }
    m = *source;
    return kOk;
}

Result GlDevice::setMaterial(const Material& m) {
    state_.material = m;
    return kOk;
}

Result GlDevice::getMaterial(Material& m) const {
    m = state_.material;
    return kOk;
}

Result GlDevice::setLight(std::uint32_t index, const Light& light) {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    state_.lights[index] = light;
    return kOk;
}

Result GlDevice::getLight(std::uint32_t index, Light& light) const {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    light = state_.lights[index];
    return kOk;
}

Result GlDevice::lightEnable(std::uint32_t index, bool enable) {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    state_.lightEnabled[index] = enable;
    return kOk;
}

Result GlDevice::getLightEnable(std::uint32_t index, bool& enable) const {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    enable = state_.lightEnabled[index];
    return kOk;
}

Result GlDevice::setViewport(const Viewport& vp) {
    if (vp.width == 0 || vp.height == 0 || vp.x + vp.width > targetWidth_ ||
        vp.y + vp.height > targetHeight_) {
        return kErrInvalidCall;
    }
    state_.viewport = vp;
    return kOk;
}

Result GlDevice::getViewport(Viewport& vp) const {
    vp = state_.viewport;
    return kOk;
}

Result GlDevice::setTexture(std::uint32_t stage, const TexturePtr& texture) {
    if (stage >= kMaxTextureStages || (texture && dynamic_cast<GlTexture*>(texture.get()) == nullptr)) {
        return kErrInvalidCall;
    }
    state_.textures[stage] = texture;
    return kOk;
}

Result GlDevice::getTexture(std::uint32_t stage, TexturePtr& texture) const {
    if (stage >= kMaxTextureStages) {
        return kErrInvalidCall;
    }
    texture = state_.textures[stage];
    return kOk;
}

Result GlDevice::setVertexShader(std::uint32_t fvf) {
    state_.fvf = fvf;
    return kOk;
}

Result GlDevice::setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer, std::uint32_t stride) {
    if (stream != 0 || (buffer && dynamic_cast<GlVertexBuffer*>(buffer.get()) == nullptr)) {
        return kErrInvalidCall;
    }
    state_.stream0 = buffer;
    state_.stream0Stride = stride;
    return kOk;
}

Result GlDevice::setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) {
    if (buffer && dynamic_cast<GlIndexBuffer*>(buffer.get()) == nullptr) {
        return kErrInvalidCall;
    }
    state_.indices = buffer;
    state_.baseVertexIndex = baseVertexIndex;
    return kOk;
}

void GlDevice::fillBlock(FixedFunctionBlock& b, bool pretransformed, bool hasNormal, bool hasDiffuse,
                         bool hasSpecular) {
    std::memset(&b, 0, sizeof b);
    const StateBlock& s = state_;
    const Matrix& world = *s.transform(TransformType::World);
    const Matrix& view = *s.transform(TransformType::View);
    putMatrix(b.world, world);
    putMatrix(b.view, view);
    putMatrix(b.projection, *s.transform(TransformType::Projection));
    const bool lighting = !pretransformed && s.renderState(RenderState::Lighting) != 0;
    if (lighting) {
        putNormalMatrix(b.normalMatrix, product(world, view));
    }
    b.target[0] = static_cast<float>(targetWidth_);
    b.target[1] = static_cast<float>(targetHeight_);
    b.target[2] = 1.0f / static_cast<float>(targetWidth_);
    b.target[3] = 1.0f / static_cast<float>(targetHeight_);
    b.pixelFix[0] = 1.0f / static_cast<float>(s.viewport.width);
    b.pixelFix[1] = 1.0f / static_cast<float>(s.viewport.height);
    const bool specularOn = s.renderState(RenderState::SpecularEnable) != 0;
    b.flags[0] = pretransformed ? 1 : 0;
    b.flags[1] = lighting ? 1 : 0;
    b.flags[2] = s.renderState(RenderState::NormalizeNormals) != 0 ? 1 : 0;
    b.flags[3] = specularOn ? 1 : 0;
    b.inputs[0] = hasNormal ? 1 : 0;
    b.inputs[1] = hasDiffuse ? 1 : 0;
    b.inputs[2] = hasSpecular ? 1 : 0;
    b.inputs[3] = s.renderState(RenderState::LocalViewer) != 0 ? 1 : 0;
    // A colour source that names a vertex colour the vertices do not carry falls back to the material.
    const bool colourVertex = s.renderState(RenderState::ColorVertex) != 0;
    auto source = [&](RenderState rs) {
        const std::uint32_t v = s.renderState(rs);
        if (!colourVertex || (v == MaterialSource::Color1 && !hasDiffuse) ||
            (v == MaterialSource::Color2 && !hasSpecular) || v > MaterialSource::Color2) {
            return 0;
        }
        return static_cast<int>(v);
    };
    b.sources[0] = source(RenderState::DiffuseMaterialSource);
    b.sources[1] = source(RenderState::SpecularMaterialSource);
    b.sources[2] = source(RenderState::AmbientMaterialSource);
    b.sources[3] = source(RenderState::EmissiveMaterialSource);
    putColour(b.materialDiffuse, s.material.diffuse);
    putColour(b.materialAmbient, s.material.ambient);
    putColour(b.materialSpecular, s.material.specular);
    putColour(b.materialEmissive, s.material.emissive);
    b.materialPower[0] = s.material.power;
    putArgb(b.ambient, s.renderState(RenderState::Ambient));
    if (lighting) {
        int n = 0;
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            if (!s.lightEnabled[i]) {
                continue;
            }
            const Light& l = s.lights[i];
            auto& out = b.lights[n++];
            putColour(out.diffuse, l.diffuse);
            putColour(out.specular, l.specular);
            putColour(out.ambient, l.ambient);
            const Vector3 p = transformPoint(l.position, view);
            const Vector3 d = transformDirection(l.direction, view);
            out.position[0] = p.x;
            out.position[1] = p.y;
            out.position[2] = p.z;
            out.position[3] = static_cast<float>(static_cast<std::uint32_t>(l.type));
            if (l.type == LightType::Directional) {
                // The shader wants the direction toward the light.
                out.direction[0] = -d.x;
                out.direction[1] = -d.y;
                out.direction[2] = -d.z;
            } else {
                out.direction[0] = d.x;
                out.direction[1] = d.y;
                out.direction[2] = d.z;
            }
            out.attenuation[0] = l.attenuation0;
            out.attenuation[1] = l.attenuation1;
            out.attenuation[2] = l.attenuation2;
            out.attenuation[3] = l.range;
            out.spot[0] = std::cos(l.theta * 0.5f);
            out.spot[1] = std::cos(l.phi * 0.5f);
            out.spot[2] = l.falloff;
        }
        b.lightCount[0] = n;
    }
    b.texCoordIndex[0] = static_cast<int>(s.stageState(0, StageState::TexCoordIndex) & 3);
    b.texCoordIndex[1] = static_cast<int>(s.stageState(1, StageState::TexCoordIndex) & 3);
    auto stage = [&](std::uint32_t st, std::int32_t(&a)[4], std::int32_t(&c)[4]) {
        a[0] = static_cast<int>(s.stageState(st, StageState::ColorOp));
        a[1] = static_cast<int>(s.stageState(st, StageState::ColorArg1));
        a[2] = static_cast<int>(s.stageState(st, StageState::ColorArg2));
        a[3] = static_cast<int>(s.stageState(st, StageState::AlphaOp));
        c[0] = static_cast<int>(s.stageState(st, StageState::AlphaArg1));
        c[1] = static_cast<int>(s.stageState(st, StageState::AlphaArg2));
        const auto* t = static_cast<const GlTexture*>(s.textures[st].get());
        c[2] = t != nullptr ? 1 : 0;
    };
    stage(0, b.stage0, b.stage0b);
    stage(1, b.stage1, b.stage1b);
    putArgb(b.textureFactor, s.renderState(RenderState::TextureFactor));
    b.alphaTest[0] = s.renderState(RenderState::AlphaTestEnable) != 0 ? 1 : 0;
    b.alphaTest[1] = static_cast<int>(s.renderState(RenderState::AlphaFunc));
    b.alphaTest[2] = static_cast<int>(s.renderState(RenderState::AlphaRef) & 0xFF);
    if (s.renderState(RenderState::FogEnable) != 0) {
        const std::uint32_t table = s.renderState(RenderState::FogTableMode);
        const std::uint32_t vertex = s.renderState(RenderState::FogVertexMode);
        b.fog[0] = table != FogMode::None ? static_cast<int>(table)
                                          : (vertex != FogMode::None ? static_cast<int>(vertex) : -1);
        b.fog[1] = table == FogMode::None && s.renderState(RenderState::RangeFogEnable) != 0 ? 1 : 0;
    }
    b.fog[2] = caps_.clipControl ? 0 : 1;
    b.fogParams[0] = s.renderStateFloat(RenderState::FogStart);
    b.fogParams[1] = s.renderStateFloat(RenderState::FogEnd);
    b.fogParams[2] = s.renderStateFloat(RenderState::FogDensity);
    putArgb(b.fogColour, s.renderState(RenderState::FogColor));
}

void GlDevice::applyFixedState(bool pretransformed) {
    const StateBlock& s = state_;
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
    glDepthMask(s.renderState(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    if (s.renderState(RenderState::AlphaBlendEnable) != 0) {
        glEnable(GL_BLEND);
        std::uint32_t src = s.renderState(RenderState::SrcBlend);
        std::uint32_t dst = s.renderState(RenderState::DestBlend);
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
    glPointSize(std::max(1.0f, s.renderStateFloat(RenderState::PointSize)));
}

void GlDevice::applySamplers() {
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        const auto* t = static_cast<const GlTexture*>(state_.textures[stage].get());
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, t != nullptr ? t->name() : 0);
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
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(want[5]));
    }
    samplerStateValid_ = true;
}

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
    glBindVertexArray(vao_);
    applyFixedState(layout.pretransformed);
    applySamplers();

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

void GlDevice::bindVertices() {
    const auto* vb = static_cast<const GlVertexBuffer*>(state_.stream0.get());
    const GlBuffer* buffer = &vb->buffer();
    buffer->markUsed();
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
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name());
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
    attribute(0, l.position, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, kZero);
    attribute(1, l.normal, 3, GL_FLOAT, GL_FALSE, kZero);
    // Packed 0xAARRGGBB colours are the bytes B, G, R, A: GL reads them as BGRA.
    attribute(2, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kWhite);
    attribute(3, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kNoSpecular);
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
    if (ib == nullptr || !ib->buffer().valid() || count == 0 ||
        (std::uint64_t{startIndex} + count) * 2 > ib->length() || numVertices == 0) {
        return kErrInvalidCall;
    }
    ib->buffer().markUsed();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->buffer().name());
    glDrawRangeElementsBaseVertex(mode, minIndex, minIndex + numVertices - 1, static_cast<GLsizei>(count),
                                  GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                                  static_cast<GLint>(state_.baseVertexIndex));
    return kOk;
}

Result GlDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                               std::uint32_t usage, Format format, Pool pool, TexturePtr& out) {
    out.reset();
    GlFormat f;
    const bool renderTarget = (usage & Usage::RenderTarget) != 0;
    if (width == 0 || height == 0 || width > caps_.maxTextureSize || height > caps_.maxTextureSize ||
        !glFormatOf(format, f) || f.depth || (renderTarget && !caps_.isColourTarget(format)) ||
        (!renderTarget && !caps_.isTextureFormat(format)) || !shared_->current()) {
        return kErrInvalidCall;
    }
    const std::uint32_t full = fullMipCount(width, height);
    const std::uint32_t n = levels == 0 || levels > full ? full : levels;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<std::uint8_t> zeros;
    for (std::uint32_t level = 0; level < n; ++level) {
        const auto w = static_cast<GLsizei>(mipExtent(width, level));
        const auto h = static_cast<GLsizei>(mipExtent(height, level));
        if (f.compressed) {
            zeros.assign(levelBytes(format, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)), 0);
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), f.internalFormat, w, h, 0,
                                   static_cast<GLsizei>(zeros.size()), zeros.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(f.internalFormat), w, h,
                         0, f.format, f.type, nullptr);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(n - 1));
    const GLenum error = glGetError();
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
    SurfaceDesc d;
    d.format = format;
    d.usage = Usage::DepthStencil;
    d.width = width;
    d.height = height;
    d.multiSampleType = multiSample;
    out = std::make_shared<GlSurface>(shared_, rb, d);
    return kOk;
}

Result GlDevice::getRenderTarget(SurfacePtr& out) {
    out = currentColour_;
    return kOk;
}

Result GlDevice::getDepthStencilSurface(SurfacePtr& out) {
    out = currentDepth_;
    return out ? kOk : kErrNotAvailable;
}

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
    state_.viewport = Viewport{0, 0, cd.width, cd.height, 0.0f, 1.0f};
    bindCurrentTarget();
    return kOk;
}

}  // namespace gfx::gl
