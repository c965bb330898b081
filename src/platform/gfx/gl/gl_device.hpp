#pragma once

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/device.hpp"
#include "platform/gfx/gl/gl_probe.hpp"
#include "platform/gfx/gl/gl_program.hpp"
#include "platform/gfx/gl/gl_resources.hpp"
#include "platform/gfx/state_block.hpp"
#include "platform/gfx/state_device.hpp"

namespace gfx::gl {

// The Direct3D 8 device over OpenGL 3.3 core. The back buffer is a framebuffer object of the
// requested size, colour format, depth format and sample count; one program emulates the fixed
// pipeline; Present resolves the back buffer and draws it to the window (or, offscreen, to a picture
// of the back buffer's size) through the gamma ramp.
class GlDevice : public StateDevice {
  public:
    static Result create(std::unique_ptr<GlContext> context, const GlCapabilities& caps,
                         std::uint32_t adapter, PresentParameters& params, std::unique_ptr<Device>& out,
                         std::string& error);
    GlDevice(std::shared_ptr<GlShared> shared, const GlCapabilities& caps, std::uint32_t adapter);
    ~GlDevice() override;

    Result testCooperativeLevel() override;
    Result reset(PresentParameters& params) override;
    Result beginScene() override;
    Result endScene() override;
    Result clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) override;
    Result present() override;
    Result getFrontBuffer(FrontBufferCopy& out) override;
    void getDeviceCaps(Caps& out) const override { out = caps_.caps(adapter_); }
    // What the device's own context offers, and that context.
    const GlCapabilities& capabilities() const { return caps_; }
    const GlContext* context() const { return shared_->context.get(); }
    void getGammaRamp(GammaRamp& out) const override { out = gamma_; }
    void setGammaRamp(std::uint32_t flags, const GammaRamp& ramp) override;
    Result drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                         std::uint32_t primitiveCount) override;
    Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                std::uint32_t startIndex, std::uint32_t primitiveCount) override;
    Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                         Format format, Pool pool, TexturePtr& out) override;
    Result createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                              VertexBufferPtr& out) override;
    Result createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                             IndexBufferPtr& out) override;
    Result createDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                     MultiSampleType multiSample, SurfacePtr& out) override;
    Result setRenderTarget(const SurfacePtr& colour, const SurfacePtr& depth) override;
    Result copyDepth(const SurfacePtr& from, const SurfacePtr& to) override;

  protected:
    bool owns(const Texture& texture) const override;
    bool owns(const VertexBuffer& buffer) const override;
    bool owns(const IndexBuffer& buffer) const override;

  private:
    bool initialise(std::string& error);
    Result createBackBuffer(const PresentParameters& params);
    void releaseBackBuffer();
    bool checkParameters(PresentParameters& params) const;
    void bindCurrentTarget();
    // Binds a framebuffer that holds the depth surface `s` to `target` (read or draw).
    bool bindDepthFramebuffer(GLenum target, const GlSurface& s, GLuint scratch);
    Result prepareDraw(std::uint32_t& glMode, PrimitiveType type);
    void applyFixedState(bool pretransformed);
    void applySamplers();
    void fillBlock(FixedFunctionBlock& block, bool pretransformed, bool hasNormal, bool hasDiffuse,
                   bool hasSpecular);
    void bindVertices();
    void drawPresentPass(GLuint targetFbo, int width, int height);
    // Presents by copying the back buffer when that shows the same picture; false otherwise.
    bool blitPresent(GLuint targetFbo, int width, int height);
    GLuint frameTexture();

    std::shared_ptr<GlShared> shared_;
    GlCapabilities caps_;
    std::uint32_t adapter_;
    PresentParameters params_;
    StateBlock state_;
    GammaRamp gamma_ = GammaRamp::identity();
    bool inScene_ = false;

    Program* programFor(const FixedFunctionKey& key);

    std::map<FixedFunctionKey, std::unique_ptr<Program>> programs_;
    Program presentProgram_;
    // The fixed-function block, rewritten into the next buffer of a ring for the same reason the
    // vertex buffers take one.
    std::array<GLuint, 64> ubos_{};
    std::size_t uboIndex_ = 0;
    GLuint vao_ = 0;
    GLuint presentVao_ = 0;
    GLuint samplers_[2] = {0, 0};
    GLuint presentSamplers_[2] = {0, 0};  // nearest, linear
    GLuint gammaTexture_ = 0;

    // The back buffer: a texture when single-sampled, renderbuffers resolved into `resolveTexture_`
    // when multisampled.
    GLuint backFbo_ = 0;
    GLuint backColourTexture_ = 0;
    GLuint backColourRb_ = 0;
    GLuint backDepthRb_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveTexture_ = 0;
    // Offscreen, the picture the viewer would see stands in for the window.
    GLuint frontFbo_ = 0;
    GLuint frontTexture_ = 0;
    GLuint targetFbo_ = 0;
    // Read and draw framebuffers for copying one depth surface into another.
    GLuint copyFbos_[2] = {0, 0};
    bool drawnToFront_ = false;
    bool presentedOnce_ = false;

    SurfacePtr backSurface_;
    SurfacePtr backDepthSurface_;
    std::uint32_t targetWidth_ = 0;
    std::uint32_t targetHeight_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int windowDisplay_ = -1;

    FixedFunctionBlock uploaded_{};
    bool uploadedValid_ = false;
    const GlBuffer* boundBuffer_ = nullptr;
    GLuint boundName_ = 0;
    std::uint32_t boundFvf_ = 0;
    std::uint32_t boundStride_ = 0;
    std::array<std::array<GLint, 6>, 2> samplerState_{};
    bool samplerStateValid_ = false;
};

}  // namespace gfx::gl
