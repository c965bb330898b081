#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.hpp"
#include "platform/gfx/state_block.hpp"
#include "platform/gfx/state_device.hpp"

namespace gfx {

// One draw as the device saw it: the call, the vertices it read from stream 0 (from the first vertex
// the draw uses, as many as it uses) and every state at that moment.
struct RecordedDraw {
    std::size_t callIndex = 0;
    PrimitiveType type = PrimitiveType::TriangleList;
    bool indexed = false;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t primitiveCount = 0;
    std::uint32_t fvf = 0;
    std::uint32_t stride = 0;
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indexList;  // indexed draws only
    int textureIds[kMaxTextureStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
    StateBlock state;
};

// What a recording device keeps. Shared with the driver that made it, so tests can read it after the
// device is gone.
struct DeviceRecord {
    std::vector<std::string> calls;
    std::vector<RecordedDraw> draws;
    StateBlock state;
    GammaRamp gamma = GammaRamp::identity();
    PresentParameters params;
    std::uint32_t behaviourFlags = 0;
    Caps caps;
    std::uint32_t presentCount = 0;
    std::uint32_t resetCount = 0;
    bool inScene = false;
    int nextResourceId = 1;
    // Off, the device keeps the state but neither call texts nor draws: for benchmarks, which
    // measure the caller's work and not the record's.
    bool keepCallsAndDraws = true;

    // Answers of the cooperation test; `afterReset` is what it answers once a reset was made.
    Result cooperativeLevel = kOk;
    Result afterReset = kOk;
    Result resetResult = kOk;
    // Results of the next createTexture calls, consumed one by one (then kOk).
    std::deque<Result> createTextureResults;
    // Formats createTexture accepts; empty accepts all.
    std::vector<Format> textureFormats;

    // The calls made since index `from`.
    std::vector<std::string> callsSince(std::size_t from) const {
        return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
    }
};

// A device that draws nothing: it keeps every call as text ("SetRenderState(D3DRS_ZENABLE, 1)"),
// every draw with its vertices and states, and the resulting state, for tests.
class RecordingDevice : public StateDevice {
  public:
    RecordingDevice(std::shared_ptr<DeviceRecord> record, const PresentParameters& params);

    DeviceRecord& record() { return *record_; }
    const std::shared_ptr<DeviceRecord>& sharedRecord() const { return record_; }

    Result testCooperativeLevel() override;
    Result reset(PresentParameters& params) override;
    Result beginScene() override;
    Result endScene() override;
    Result clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) override;
    Result present() override;
    Result getFrontBuffer(FrontBufferCopy& out) override;
    void getDeviceCaps(Caps& out) const override;
    void getGammaRamp(GammaRamp& out) const override;
    void setGammaRamp(std::uint32_t flags, const GammaRamp& ramp) override;
    Result setRenderState(RenderState state, std::uint32_t value) override;
    Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) override;
    Result setTransform(TransformType type, const Matrix& m) override;
    Result setMaterial(const Material& m) override;
    Result setLight(std::uint32_t index, const Light& light) override;
    Result lightEnable(std::uint32_t index, bool enable) override;
    Result setViewport(const Viewport& vp) override;
    Result setTexture(std::uint32_t stage, const TexturePtr& texture) override;
    Result setVertexShader(std::uint32_t fvf) override;
    Result setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer,
                           std::uint32_t stride) override;
    Result setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) override;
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

  private:
    void init(const PresentParameters& params);
    void log(std::string text) {
        if (record_->keepCallsAndDraws) {
            record_->calls.push_back(std::move(text));
        }
    }
    Result recordDraw(PrimitiveType type, bool indexed, std::uint32_t first, std::uint32_t count,
                      std::uint32_t primitiveCount, std::uint32_t startIndex);

    std::shared_ptr<DeviceRecord> record_;
    SurfacePtr backBuffer_;
    SurfacePtr depthBuffer_;
};

// The id a recorded resource carries in call texts and draws ("tex#3"); -1 for none or a foreign one.
int recordedId(const Texture* texture);

// Bytes of a recorded texture's level, as last unlocked.
const std::vector<std::uint8_t>* recordedLevel(const Texture* texture, std::uint32_t level);

}  // namespace gfx
