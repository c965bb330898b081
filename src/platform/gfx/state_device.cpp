/*
 * Keeps a device's state: setters store values in the StateBlock behind block_, and getters read
 * them back from it. A call refused with kErrInvalidCall returns before anything is written, so
 * the block and the caller's out parameter stay as they were. The target's size sits outside the
 * block, in targetWidth_ and targetHeight_, and starts at 0 x 0. targetChanged or resetStates
 * therefore has to run before setViewport can accept any viewport.
 */
#include "platform/gfx/state_device.hpp"

namespace gfx {

Caps deviceCaps(std::uint32_t adapter, std::uint32_t maxTextureSize) {
    Caps k;
    k.deviceType = DeviceType::Hal;
    k.adapterOrdinal = adapter;
    k.devCaps = DevCaps::TlVertexSystemMemory | DevCaps::HwTransformAndLight;
    k.maxTextureWidth = maxTextureSize;
    k.maxTextureHeight = maxTextureSize;
    // The same bound that setLight and lightEnable check, so the reported limit and the accepted
    // indices cannot drift apart.
    k.maxActiveLights = kMaxLights;
    k.maxSimultaneousTextures = 2;
    k.maxTextureBlendStages = 2;
    k.maxPrimitiveCount = 0xFFFFF;
    k.maxVertexIndex = 0xFFFFFF;
    // Matches setStreamSource, which refuses any stream but 0.
    k.maxStreams = 1;
    k.vertexShaderVersion = kVertexShaderVersion11;
    k.pixelShaderVersion = kPixelShaderVersion11;
    return k;
}

Result StateDevice::setRenderState(RenderState state, std::uint32_t value) {
    // Only the state is checked, not the value: a number that means nothing for this state is
    // stored and read back unchanged.
    if (!StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    block_->setRenderState(state, value);
    return kOk;
}

Result StateDevice::getRenderState(RenderState state, std::uint32_t& value) const {
    if (!StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    value = block_->renderState(state);
    return kOk;
}

Result StateDevice::setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    // The stage is tested here because it goes on to the block as an index; a stage equal to
    // kMaxTextureStages is already one too many.
    if (stage >= kMaxTextureStages || !StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    block_->setStageState(stage, state, value);
    return kOk;
}

Result StateDevice::getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& value) const {
    if (stage >= kMaxTextureStages || !StateBlock::isKnown(state)) {
        return kErrInvalidCall;
    }
    value = block_->stageState(stage, state);
    return kOk;
}

Result StateDevice::setTransform(TransformType type, const Matrix& m) {
    // The block hands out a pointer to the matrix it keeps for this type, or null when it keeps
    // none, so this one lookup is both the check and the access.
    Matrix* target = block_->transform(type);
    if (target == nullptr) {
        return kErrInvalidCall;
    }
    *target = m;
    return kOk;
}

Result StateDevice::getTransform(TransformType type, Matrix& m) const {
    const Matrix* source = block_->transform(type);
    if (source == nullptr) {
        return kErrInvalidCall;
    }
    m = *source;
    return kOk;
}

Result StateDevice::setMaterial(const Material& m) {
    block_->material = m;
    return kOk;
}

Result StateDevice::getMaterial(Material& m) const {
    m = block_->material;
    return kOk;
}

// Storing a light does not switch it on. Its parameters and its enabled flag are separate arrays
// under one index, so setLight and lightEnable may come in either order.
Result StateDevice::setLight(std::uint32_t index, const Light& light) {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    block_->lights[index] = light;
    return kOk;
}

Result StateDevice::getLight(std::uint32_t index, Light& light) const {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    light = block_->lights[index];
    return kOk;
}

Result StateDevice::lightEnable(std::uint32_t index, bool enable) {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    block_->lightEnabled[index] = enable;
    return kOk;
}

Result StateDevice::getLightEnable(std::uint32_t index, bool& enable) const {
    if (index >= kMaxLights) {
        return kErrInvalidCall;
    }
    enable = block_->lightEnabled[index];
    return kOk;
}

// The right and bottom edges may touch the target's edge but not pass it: on a 640 x 480 target, x
// = 600 takes a width of 40 (600 + 40 = 640) and refuses 41. Empty viewports are refused too. minZ
// and maxZ are stored unchecked.
Result StateDevice::setViewport(const Viewport& vp) {
    // In 64 bits an offset and an extent near 2^32 cannot wrap round into the target.
    if (vp.width == 0 || vp.height == 0 || std::uint64_t{vp.x} + vp.width > targetWidth_ ||
        std::uint64_t{vp.y} + vp.height > targetHeight_) {
        return kErrInvalidCall;
    }
    block_->viewport = vp;
    return kOk;
}

Result StateDevice::getViewport(Viewport& vp) const {
    vp = block_->viewport;
    return kOk;
}

Result StateDevice::setTexture(std::uint32_t stage, const TexturePtr& texture) {
    // A null texture skips the ownership test and is stored, which unbinds the stage.
    if (stage >= kMaxTextureStages || (texture && !owns(*texture))) {
        return kErrInvalidCall;
    }
    block_->textures[stage] = texture;
    return kOk;
}

Result StateDevice::getTexture(std::uint32_t stage, TexturePtr& texture) const {
    if (stage >= kMaxTextureStages) {
        return kErrInvalidCall;
    }
    texture = block_->textures[stage];
    return kOk;
}

Result StateDevice::setVertexShader(std::uint32_t fvf) {
    block_->fvf = fvf;
    return kOk;
}

Result StateDevice::setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer,
                                    std::uint32_t stride) {
    // Null is accepted here as well and clears the stream; the stride is stored as given in both
    // cases.
    if (stream != 0 || (buffer && !owns(*buffer))) {
        return kErrInvalidCall;
    }
    block_->stream0 = buffer;
    block_->stream0Stride = stride;
    return kOk;
}

Result StateDevice::setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) {
    if (buffer && !owns(*buffer)) {
        return kErrInvalidCall;
    }
    // The base index is kept with the buffer, so each call replaces both and a caller cannot
    // change one alone.
    block_->indices = buffer;
    block_->baseVertexIndex = baseVertexIndex;
    return kOk;
}

Result StateDevice::getRenderTarget(SurfacePtr& out) {
    out = currentColour_;
    return kOk;
}

Result StateDevice::getDepthStencilSurface(SurfacePtr& out) {
    out = currentDepth_;
    // out is assigned first, so with no depth surface the caller gets a null pointer together with
    // kErrNotAvailable.
    return out ? kOk : kErrNotAvailable;
}

// The type and pool are not set here and keep SurfaceDesc's defaults, Surface and Pool::Default.
SurfaceDesc StateDevice::backBufferDesc(const PresentParameters& params) {
    SurfaceDesc d;
    d.format = params.backBufferFormat;
    d.usage = Usage::RenderTarget;
    d.width = params.backBufferWidth;
    d.height = params.backBufferHeight;
    d.multiSampleType = params.multiSampleType;
    return d;
}

// The automatic depth surface takes the back buffer's size and multisample type, since the two are
// used together as one target.
SurfaceDesc StateDevice::backDepthDesc(const PresentParameters& params) {
    return depthDesc(params.autoDepthStencilFormat, params.backBufferWidth, params.backBufferHeight,
                     params.multiSampleType);
}

SurfaceDesc StateDevice::depthDesc(Format format, std::uint32_t width, std::uint32_t height,
                                   MultiSampleType multiSample) {
    SurfaceDesc d;
    d.format = format;
    d.usage = Usage::DepthStencil;
    d.width = width;
    d.height = height;
    d.multiSampleType = multiSample;
    return d;
}

// Writes the viewport straight into the block, past setViewport's checks. The stored size and the
// viewport have to change together, or a viewport left from a larger target could reach outside
// the new one.
void StateDevice::targetChanged(std::uint32_t width, std::uint32_t height) {
    targetWidth_ = width;
    targetHeight_ = height;
    block_->viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

void StateDevice::resetStates(bool autoDepthStencil, std::uint32_t width, std::uint32_t height) {
    // The block goes first; targetChanged then records the size in this object too, which the
    // block cannot do. The current colour and depth surfaces are not touched.
    block_->resetToDefaults(autoDepthStencil, width, height);
    targetChanged(width, height);
}

}  // namespace gfx
