#pragma once

#include "platform/gfx/device.hpp"
#include "platform/gfx/state_block.hpp"

namespace gfx {

// The capabilities every device of ours answers; only the adapter and the largest texture side
// differ between them. The OpenGL device asks its context for the side; recorded adapters take
// kDefaultMaxTextureSize unless a test describes another.
constexpr std::uint32_t kDefaultMaxTextureSize = 4096;
Caps deviceCaps(std::uint32_t adapter, std::uint32_t maxTextureSize = kDefaultMaxTextureSize);

// The part of a device that only keeps states: their set and get with the argument checks, over
// one StateBlock. A backend derives from it and implements what it does itself: creating,
// locking, clearing, drawing, presenting, resetting and render targets.
class StateDevice : public Device {
  public:
    Result setRenderState(RenderState state, std::uint32_t value) override;
    Result getRenderState(RenderState state, std::uint32_t& value) const override;
    Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) override;
    Result getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& value) const override;
    Result setTransform(TransformType type, const Matrix& m) override;
    Result getTransform(TransformType type, Matrix& m) const override;
    Result setMaterial(const Material& m) override;
    Result getMaterial(Material& m) const override;
    Result setLight(std::uint32_t index, const Light& light) override;
    Result getLight(std::uint32_t index, Light& light) const override;
    Result lightEnable(std::uint32_t index, bool enable) override;
    Result getLightEnable(std::uint32_t index, bool& enable) const override;
    // The viewport has to lie within the current render target.
    Result setViewport(const Viewport& vp) override;
    Result getViewport(Viewport& vp) const override;
    Result setTexture(std::uint32_t stage, const TexturePtr& texture) override;
    Result getTexture(std::uint32_t stage, TexturePtr& texture) const override;
    Result setVertexShader(std::uint32_t fvf) override;
    // Stream 0 is the only stream.
    Result setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer,
                           std::uint32_t stride) override;
    Result setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) override;
    Result getRenderTarget(SurfacePtr& out) override;
    Result getDepthStencilSurface(SurfacePtr& out) override;

  protected:
    // `state` outlives the device's use of it; a backend may keep it where its tests read it.
    explicit StateDevice(StateBlock& state) : block_(&state) {}

    StateBlock& state() { return *block_; }
    const StateBlock& state() const { return *block_; }

    // A new render target: the viewport covers all of it, and later viewports must lie within it.
    void targetChanged(std::uint32_t width, std::uint32_t height);
    // Back to the defaults of a new device on a back buffer of this size.
    void resetStates(bool autoDepthStencil, std::uint32_t width, std::uint32_t height);

    // The descriptions of a back buffer's colour and depth surfaces, and of a depth surface made
    // on its own.
    static SurfaceDesc backBufferDesc(const PresentParameters& params);
    static SurfaceDesc backDepthDesc(const PresentParameters& params);
    static SurfaceDesc depthDesc(Format format, std::uint32_t width, std::uint32_t height,
                                 MultiSampleType multiSample);

    // Whether a resource is one this backend made; one that is not cannot be bound.
    virtual bool owns(const Texture&) const { return true; }
    virtual bool owns(const VertexBuffer&) const { return true; }
    virtual bool owns(const IndexBuffer&) const { return true; }

    // The render target and its depth surface, as setRenderTarget left them.
    SurfacePtr currentColour_;
    SurfacePtr currentDepth_;

  private:
    StateBlock* block_;
    std::uint32_t targetWidth_ = 0;
    std::uint32_t targetHeight_ = 0;
};

}  // namespace gfx
