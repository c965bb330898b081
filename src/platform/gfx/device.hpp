#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/resources.hpp"
#include "platform/gfx/types.hpp"

namespace gfx {

// A copy of the picture last presented, as the viewer saw it (gamma applied): top row first,
// 0xAARRGGBB per pixel.
struct FrontBufferCopy {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// The rendering device, in the operations and numbers of a Direct3D 8 device. Everything the
// system draws goes through it; the OpenGL backend and the recording device implement it.
class Device {
  public:
    virtual ~Device() = default;

    // Lifecycle and presentation.
    virtual Result testCooperativeLevel() = 0;
    // Re-creates the back buffer from `params` and returns every state to its default.
    virtual Result reset(PresentParameters& params) = 0;
    virtual Result beginScene() = 0;
    virtual Result endScene() = 0;
    // Clears the whole current viewport.
    virtual Result clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) = 0;
    // The whole back buffer to the device window.
    virtual Result present() = 0;
    virtual Result getFrontBuffer(FrontBufferCopy& out) = 0;

    virtual void getDeviceCaps(Caps& out) const = 0;
    virtual void getGammaRamp(GammaRamp& out) const = 0;
    virtual void setGammaRamp(std::uint32_t flags, const GammaRamp& ramp) = 0;

    // States.
    virtual Result setRenderState(RenderState state, std::uint32_t value) = 0;
    virtual Result getRenderState(RenderState state, std::uint32_t& value) const = 0;
    virtual Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) = 0;
    virtual Result getTextureStageState(std::uint32_t stage, StageState state,
                                        std::uint32_t& value) const = 0;
    virtual Result setTransform(TransformType type, const Matrix& m) = 0;
    virtual Result getTransform(TransformType type, Matrix& m) const = 0;
    virtual Result setMaterial(const Material& m) = 0;
    virtual Result getMaterial(Material& m) const = 0;
    virtual Result setLight(std::uint32_t index, const Light& light) = 0;
    virtual Result getLight(std::uint32_t index, Light& light) const = 0;
    virtual Result lightEnable(std::uint32_t index, bool enable) = 0;
    virtual Result getLightEnable(std::uint32_t index, bool& enable) const = 0;
    virtual Result setViewport(const Viewport& vp) = 0;
    virtual Result getViewport(Viewport& vp) const = 0;
    virtual Result setTexture(std::uint32_t stage, const TexturePtr& texture) = 0;
    virtual Result getTexture(std::uint32_t stage, TexturePtr& texture) const = 0;

    // Geometry: the vertex format is a flexible-vertex-format code; the stride of stream 0 is
    // given with its buffer.
    virtual Result setVertexShader(std::uint32_t fvf) = 0;
    virtual Result setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer,
                                   std::uint32_t stride) = 0;
    virtual Result setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) = 0;
    virtual Result drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                 std::uint32_t primitiveCount) = 0;
    virtual Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t numVertices,
                                        std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;

    // Resources. Levels 0 means a full mip chain.
    virtual Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t usage, Format format, Pool pool, TexturePtr& out) = 0;
    virtual Result createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                                      VertexBufferPtr& out) = 0;
    virtual Result createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                                     IndexBufferPtr& out) = 0;
    virtual Result createDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                             MultiSampleType multiSample, SurfacePtr& out) = 0;

    // Render targets: the back buffer and its depth surface, or a render-target texture's level
    // with a depth surface. Setting a target resets the viewport to the whole target.
    virtual Result getRenderTarget(SurfacePtr& out) = 0;
    virtual Result getDepthStencilSurface(SurfacePtr& out) = 0;
    virtual Result setRenderTarget(const SurfacePtr& colour, const SurfacePtr& depth) = 0;

    // Beyond Direct3D 8: copies the depth surface `from` into the depth surface `to` of the same
    // format, scaled to `to`'s size by taking the nearest sample. A device that cannot answers
    // kErrNotAvailable (the default), and the caller draws at full size instead.
    virtual Result copyDepth(const SurfacePtr& from, const SurfacePtr& to) {
        static_cast<void>(from);
        static_cast<void>(to);
        return kErrNotAvailable;
    }
};

// Number of vertices a draw of `primitiveCount` primitives reads.
std::uint32_t vertexCountOf(PrimitiveType type, std::uint32_t primitiveCount);

}  // namespace gfx
