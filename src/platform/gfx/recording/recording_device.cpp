/*
 * Stands in for a GPU device: it draws nothing, but logs state, draw and creation calls as text
 * and answers them from a DeviceRecord shared with its creator. StateDevice works on the state
 * block inside that record, so what the setters store is what a later draw reads. A draw must fall
 * between beginScene and endScene; it is checked against the bound buffers and, if records are
 * kept, copied together with the state. Resources are plain memory with an id, and the log refers
 * to them by that id.
 */
#include "platform/gfx/recording/recording_device.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/gfx/format_info.hpp"
#include "platform/gfx/names.hpp"
#include "platform/gfx/vertex_format.hpp"

namespace gfx {

namespace {

// Digits are not padded, unlike the eight-digit form of valueText: 0x142 prints as "0x142".
std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

// %g drops trailing zeros, so 1.0f logs as "1" where std::to_string would give "1.000000".
std::string number(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
    return text;
}

// Holds a description and an id but no pixels. The back buffer and automatic depth buffer both use
// id 0, and a texture level uses its texture's id, so the id alone does not identify one surface.
class RecordingSurface : public Surface {
  public:
    RecordingSurface(const SurfaceDesc& desc, int id) : desc_(desc), id_(id) {}
    void getDesc(SurfaceDesc& out) const override { out = desc_; }
    int id() const { return id_; }

  private:
    SurfaceDesc desc_;
    int id_;
};

// Every level gets its memory at construction and keeps it for the texture's lifetime. Locks point
// straight into it, so writes can be read through recordedLevel at once, without waiting for an
// unlock.
class RecordingTexture : public Texture {
  public:
    RecordingTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                     Format format, Pool pool, int id)
        : id_(id) {
        // descs_ and data_ grow together, so one index serves both and a check against
        // descs_.size() also covers data_.
        for (std::uint32_t i = 0; i < levels; ++i) {
            SurfaceDesc d;
            d.format = format;
            d.type = ResourceType::Surface;
            d.usage = usage;
            d.pool = pool;
            d.width = mipExtent(width, i);
            d.height = mipExtent(height, i);
            descs_.push_back(d);
            data_.emplace_back(levelBytes(format, d.width, d.height));
        }
    }
    std::uint32_t getLevelCount() const override { return static_cast<std::uint32_t>(descs_.size()); }
    Result getLevelDesc(std::uint32_t level, SurfaceDesc& out) const override {
        if (level >= descs_.size()) {
            return kErrInvalidCall;
        }
        out = descs_[level];
        return kOk;
    }
    // Locks are not counted and the flags are ignored. The pointer stays valid as long as the
    // texture, because data_ is not resized after construction. A bad level leaves out untouched.
    Result lockRect(std::uint32_t level, LockedRect& out, std::uint32_t) override {
        if (level >= descs_.size()) {
            return kErrInvalidCall;
        }
        out.pitch = static_cast<std::int32_t>(rowPitch(descs_[level].format, descs_[level].width));
        out.bits = data_[level].data();
        return kOk;
    }
    Result unlockRect(std::uint32_t level) override { return level < descs_.size() ? kOk : kErrInvalidCall; }
    // The surface takes copies of the description and id and holds no reference to the texture. A
    // level of tex#3 therefore logs as surface#3 when it is made the render target.
    Result getSurfaceLevel(std::uint32_t level, SurfacePtr& out) override {
        if (level >= descs_.size()) {
            return kErrInvalidCall;
        }
        out = std::make_shared<RecordingSurface>(descs_[level], id_);
        return kOk;
    }
    int id() const { return id_; }
    // Not range-checked; recordedLevel tests the level before calling it.
    const std::vector<std::uint8_t>& level(std::uint32_t i) const { return data_[i]; }

  private:
    int id_;
    std::vector<SurfaceDesc> descs_;
    std::vector<std::vector<std::uint8_t>> data_;
};

// Vertex and index buffers behave alike here: a block of bytes that a lock hands out.
template <typename Base, typename Desc>
class RecordingBuffer : public Base {
  public:
    RecordingBuffer(const Desc& desc, int id) : desc_(desc), id_(id), bytes_(desc.length) {}
    void getDesc(Desc& out) const override { out = desc_; }
    // The size is ignored. An offset equal to the length is accepted and gives a pointer just past
    // the last byte, which must not be dereferenced.
    Result lock(std::uint32_t offset, std::uint32_t, void*& data, std::uint32_t) override {
        if (offset > bytes_.size()) {
            data = nullptr;
            return kErrInvalidCall;
        }
        data = bytes_.data() + offset;
        return kOk;
    }
    Result unlock() override { return kOk; }
    int id() const { return id_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    Desc desc_;
    int id_;
    std::vector<std::uint8_t> bytes_;
};

using RecordingVertexBuffer = RecordingBuffer<VertexBuffer, VertexBufferDesc>;
using RecordingIndexBuffer = RecordingBuffer<IndexBuffer, IndexBufferDesc>;

// A texture of some other class logs as "tex#-1", which keeps it distinct from a null one.
std::string textureName(const Texture* t) {
    const int id = recordedId(t);
    return t == nullptr ? "null" : "tex#" + std::to_string(id);
}

}  // namespace

// dynamic_cast of a null pointer gives null, so an empty stage and a texture of another class both
// return -1.
int recordedId(const Texture* texture) {
    const auto* t = dynamic_cast<const RecordingTexture*>(texture);
    return t == nullptr ? -1 : t->id();
}

// The result points into the texture itself: it shows later writes and dangles once the texture is
// destroyed.
const std::vector<std::uint8_t>* recordedLevel(const Texture* texture, std::uint32_t level) {
    const auto* t = dynamic_cast<const RecordingTexture*>(texture);
    if (t == nullptr || level >= t->getLevelCount()) {
        return nullptr;
    }
    return &t->level(level);
}

// The base class is initialised before the members, so record->state is read while record still
// holds the pointer that record_ then takes over.
RecordingDevice::RecordingDevice(std::shared_ptr<DeviceRecord> record, const PresentParameters& params)
    : StateDevice(record->state), record_(std::move(record)) {
    init(params);
}

// Shared by the constructor and reset. The old depth buffer is dropped first; otherwise new
// parameters without automatic depth would leave it bound through currentDepth_.
void RecordingDevice::init(const PresentParameters& params) {
    depthBuffer_.reset();
    record_->params = params;
    resetStates(params.enableAutoDepthStencil, params.backBufferWidth, params.backBufferHeight);
    backBuffer_ = std::make_shared<RecordingSurface>(backBufferDesc(params), 0);
    if (params.enableAutoDepthStencil) {
        depthBuffer_ = std::make_shared<RecordingSurface>(backDepthDesc(params), 0);
    }
    currentColour_ = backBuffer_;
    currentDepth_ = depthBuffer_;
}

Result RecordingDevice::testCooperativeLevel() {
    return record_->cooperativeLevel;
}

// An attempt is logged and counted even when the record makes it fail, and a failed one leaves
// parameters, states and surfaces as they were. On success the cooperative level becomes
// afterReset, so the record's holder can choose what testCooperativeLevel reports next.
Result RecordingDevice::reset(PresentParameters& params) {
    log("Reset(" + std::to_string(params.backBufferWidth) + "x" + std::to_string(params.backBufferHeight) +
        ", " + nameOf(params.backBufferFormat) + ")");
    ++record_->resetCount;
    if (failed(record_->resetResult)) {
        return record_->resetResult;
    }
    init(params);
    record_->cooperativeLevel = record_->afterReset;
    return kOk;
}

// Logging comes before the check, so refused calls appear in the record too. Scenes do not nest: a
// second begin fails until endScene clears the flag.
Result RecordingDevice::beginScene() {
    log("BeginScene");
    if (record_->inScene) {
        return kErrInvalidCall;
    }
    record_->inScene = true;
    return kOk;
}

Result RecordingDevice::endScene() {
    log("EndScene");
    if (!record_->inScene) {
        return kErrInvalidCall;
    }
    record_->inScene = false;
    return kOk;
}

// Succeeds outside a scene as well and leaves no trace but the log line.
Result RecordingDevice::clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil) {
    log("Clear(" + std::to_string(flags) + ", " + hex(colour) + ", " + number(z) + ", " +
        std::to_string(stencil) + ")");
    return kOk;
}

// Counts the frame even when the device is unavailable. Whatever cooperative level other than kOk
// is set, the caller gets kErrDeviceLost.
Result RecordingDevice::present() {
    log("Present");
    ++record_->presentCount;
    return record_->cooperativeLevel == kOk ? kOk : kErrDeviceLost;
}

// Gives an opaque black image of back-buffer size, as nothing is ever rendered. Widening to size_t
// before multiplying keeps a large pixel count from wrapping at 32 bits.
Result RecordingDevice::getFrontBuffer(FrontBufferCopy& out) {
    out.width = record_->params.backBufferWidth;
    out.height = record_->params.backBufferHeight;
    out.pixels.assign(std::size_t{out.width} * out.height, 0xFF000000u);
    return kOk;
}

void RecordingDevice::getDeviceCaps(Caps& out) const {
    out = record_->caps;
}

void RecordingDevice::getGammaRamp(GammaRamp& out) const {
    out = record_->gamma;
}

// The flags are only logged; the ramp is stored so that getGammaRamp returns it.
void RecordingDevice::setGammaRamp(std::uint32_t flags, const GammaRamp& ramp) {
    log("SetGammaRamp(" + std::to_string(flags) + ")");
    record_->gamma = ramp;
}

// Like the other setters below, this logs first and then lets StateDevice store the value and
// decide the result. The log thus keeps the order of the calls and includes those StateDevice
// refuses.
Result RecordingDevice::setRenderState(RenderState state, std::uint32_t value) {
    log("SetRenderState(" + nameOf(state) + ", " + valueText(state, value) + ")");
    return StateDevice::setRenderState(state, value);
}

Result RecordingDevice::setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    log("SetTextureStageState(" + std::to_string(stage) + ", " + nameOf(state) + ", " +
        std::to_string(value) + ")");
    return StateDevice::setTextureStageState(stage, state, value);
}

Result RecordingDevice::setTransform(TransformType type, const Matrix& m) {
    log("SetTransform(" + nameOf(type) + ")");
    return StateDevice::setTransform(type, m);
}

Result RecordingDevice::setMaterial(const Material& m) {
    log("SetMaterial");
    return StateDevice::setMaterial(m);
}

Result RecordingDevice::setLight(std::uint32_t index, const Light& light) {
    log("SetLight(" + std::to_string(index) + ")");
    return StateDevice::setLight(index, light);
}

Result RecordingDevice::lightEnable(std::uint32_t index, bool enable) {
    log("LightEnable(" + std::to_string(index) + ", " + (enable ? "1" : "0") + ")");
    return StateDevice::lightEnable(index, enable);
}

Result RecordingDevice::setViewport(const Viewport& vp) {
    log("SetViewport(" + std::to_string(vp.x) + ", " + std::to_string(vp.y) + ", " +
        std::to_string(vp.width) + ", " + std::to_string(vp.height) + ")");
    return StateDevice::setViewport(vp);
}

Result RecordingDevice::setTexture(std::uint32_t stage, const TexturePtr& texture) {
    log("SetTexture(" + std::to_string(stage) + ", " + textureName(texture.get()) + ")");
    return StateDevice::setTexture(stage, texture);
}

Result RecordingDevice::setVertexShader(std::uint32_t fvf) {
    log("SetVertexShader(" + hex(fvf) + ")");
    return StateDevice::setVertexShader(fvf);
}

// A null buffer and one of another class both log as "null", but the pointer is passed on
// unchanged either way; recordDraw later refuses a buffer it cannot cast.
Result RecordingDevice::setStreamSource(std::uint32_t stream, const VertexBufferPtr& buffer,
                                        std::uint32_t stride) {
    const auto* vb = dynamic_cast<const RecordingVertexBuffer*>(buffer.get());
    log("SetStreamSource(" + std::to_string(stream) + ", " +
        (vb ? "vb#" + std::to_string(vb->id()) : "null") + ", " + std::to_string(stride) + ")");
    return StateDevice::setStreamSource(stream, buffer, stride);
}

// The base index is not applied here; drawIndexedPrimitive adds it when it works out the first
// vertex.
Result RecordingDevice::setIndices(const IndexBufferPtr& buffer, std::uint32_t baseVertexIndex) {
    const auto* ib = dynamic_cast<const RecordingIndexBuffer*>(buffer.get());
    log("SetIndices(" + (ib ? "ib#" + std::to_string(ib->id()) : std::string("null")) + ", " +
        std::to_string(baseVertexIndex) + ")");
    return StateDevice::setIndices(buffer, baseVertexIndex);
}

// Common end of both draw calls, which log before coming here. first and count are in vertices and
// already include any base index. The checks stand in for the driver's: a scene must be open,
// stream 0 needs a buffer and a non-zero stride, and the vertex and index ranges must lie inside
// their buffers.
Result RecordingDevice::recordDraw(PrimitiveType type, bool indexed, std::uint32_t first, std::uint32_t count,
                                   std::uint32_t primitiveCount, std::uint32_t startIndex) {
    const StateBlock& s = record_->state;
    if (!record_->inScene) {
        return kErrInvalidCall;
    }
    const auto* vb = dynamic_cast<const RecordingVertexBuffer*>(s.stream0.get());
    if (vb == nullptr || s.stream0Stride == 0) {
        return kErrInvalidCall;
    }
    // Byte range of the vertices: first 4, count 3 and stride 24 give 96 to 168, which a 168-byte
    // buffer just holds. The size_t operands keep large products from wrapping at 32 bits on
    // 64-bit platforms.
    const std::size_t begin = std::size_t{first} * s.stream0Stride;
    const std::size_t end = begin + std::size_t{count} * s.stream0Stride;
    if (end > vb->bytes().size()) {
        return kErrInvalidCall;
    }
    const auto* ib = indexed ? dynamic_cast<const RecordingIndexBuffer*>(s.indices.get()) : nullptr;
    // Here the count is of indices, not vertices. Each takes two bytes, as createIndexBuffer
    // accepts only Index16: startIndex 6 with two listed triangles needs (6 + 6) * 2 = 24 bytes.
    const std::uint32_t n = vertexCountOf(type, primitiveCount);
    if (indexed && (ib == nullptr || (std::size_t{startIndex} + n) * 2 > ib->bytes().size())) {
        return kErrInvalidCall;
    }
    // This follows the checks, so a draw succeeds or fails alike whether or not records are kept.
    if (!record_->keepCallsAndDraws) {
        return kOk;
    }
    RecordedDraw d;
    // The calling method has just logged this draw, so the last entry in calls is its own line;
    // logging anything in between would break the link.
    d.callIndex = record_->calls.size() - 1;
    d.type = type;
    d.indexed = indexed;
    d.firstVertex = first;
    d.vertexCount = count;
    d.primitiveCount = primitiveCount;
    d.fvf = s.fvf;
    d.stride = s.stream0Stride;
    // The bytes are copied because the caller may refill the same buffer before the record is
    // read.
    d.vertices.assign(vb->bytes().begin() + static_cast<std::ptrdiff_t>(begin),
                      vb->bytes().begin() + static_cast<std::ptrdiff_t>(end));
    if (indexed) {
        const auto* indices = reinterpret_cast<const std::uint16_t*>(ib->bytes().data());
        // Indices are stored as they stand, while the copied vertices begin at minIndex. With
        // minIndex 10, index 12 is therefore the third copied vertex; minIndex can be recovered as
        // firstVertex minus the state's baseVertexIndex.
        d.indexList.assign(indices + startIndex, indices + startIndex + n);
    }
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i) {
        // A stage without a texture gets -1.
        d.textureIds[i] = recordedId(s.textures[i].get());
    }
    d.state = s;
    record_->draws.push_back(std::move(d));
    return kOk;
}

Result RecordingDevice::drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                      std::uint32_t primitiveCount) {
    log("DrawPrimitive(" + nameOf(type) + ", " + std::to_string(startVertex) + ", " +
        std::to_string(primitiveCount) + ")");
    // The number of vertices follows from the primitive type: two listed triangles starting at
    // vertex 4 read vertices 4 to 9.
    return recordDraw(type, false, startVertex, vertexCountOf(type, primitiveCount), primitiveCount, 0);
}

Result RecordingDevice::drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                             std::uint32_t numVertices, std::uint32_t startIndex,
                                             std::uint32_t primitiveCount) {
    log("DrawIndexedPrimitive(" + nameOf(type) + ", " + std::to_string(minIndex) + ", " +
        std::to_string(numVertices) + ", " + std::to_string(startIndex) + ", " +
        std::to_string(primitiveCount) + ")");
    // Indices are relative to the base set by setIndices, so the lowest vertex in the buffer is
    // base plus minIndex: base 100 and minIndex 10 start the copy at vertex 110.
    return recordDraw(type, true, record_->state.baseVertexIndex + minIndex, numVertices, primitiveCount,
                      startIndex);
}

Result RecordingDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                      std::uint32_t usage, Format format, Pool pool, TexturePtr& out) {
    out.reset();
    log("CreateTexture(" + std::to_string(width) + "x" + std::to_string(height) + ", " +
        std::to_string(levels) + ", " + nameOf(format) + ")");
    // Results queued in the record let its holder make a chosen creation fail. Each call uses up
    // one entry, even a call whose arguments are refused below, and a success entry just goes on
    // to the normal checks.
    if (!record_->createTextureResults.empty()) {
        const Result r = record_->createTextureResults.front();
        record_->createTextureResults.pop_front();
        if (failed(r)) {
            return r;
        }
    }
    // An empty list accepts every format except depth formats and Unknown; a filled one accepts
    // only its members.
    const auto& accepted = record_->textureFormats;
    if (width == 0 || height == 0 || width > record_->caps.maxTextureWidth ||
        height > record_->caps.maxTextureHeight || isDepthFormat(format) || format == Format::Unknown ||
        (!accepted.empty() && std::find(accepted.begin(), accepted.end(), format) == accepted.end())) {
        return kErrInvalidCall;
    }
    // Zero asks for the full mip chain, and a larger request is cut to it. A 256x64 texture has 9
    // levels, so 0 or 12 gives 9 while 3 stays 3.
    const std::uint32_t full = fullMipCount(width, height);
    const std::uint32_t n = levels == 0 || levels > full ? full : levels;
    // The id is taken only once the checks have passed, so a refused creation leaves no gap.
    // Textures, buffers and depth surfaces share the counter, so no two of them made from one
    // record get the same number.
    out =
        std::make_shared<RecordingTexture>(width, height, n, usage, format, pool, record_->nextResourceId++);
    return kOk;
}

Result RecordingDevice::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                           Pool pool, VertexBufferPtr& out) {
    out.reset();
    log("CreateVertexBuffer(" + std::to_string(length) + ", " + hex(fvf) + ")");
    // An empty buffer is refused before an id is used.
    if (length == 0) {
        return kErrInvalidCall;
    }
    VertexBufferDesc d{length, usage, fvf, pool};
    out = std::make_shared<RecordingVertexBuffer>(d, record_->nextResourceId++);
    return kOk;
}

Result RecordingDevice::createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format, Pool pool,
                                          IndexBufferPtr& out) {
    out.reset();
    log("CreateIndexBuffer(" + std::to_string(length) + ")");
    // Only 16-bit indices are accepted, and recordDraw relies on that when it reads the bytes as
    // two-byte values.
    if (length == 0 || format != Format::Index16) {
        return kErrInvalidCall;
    }
    IndexBufferDesc d{length, usage, format, pool};
    out = std::make_shared<RecordingIndexBuffer>(d, record_->nextResourceId++);
    return kOk;
}

Result RecordingDevice::createDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                                  MultiSampleType multiSample, SurfacePtr& out) {
    log("CreateDepthStencilSurface(" + std::to_string(width) + "x" + std::to_string(height) + ", " +
        nameOf(format) + ")");
    if (width == 0 || height == 0 || !isDepthFormat(format)) {
        out.reset();
        return kErrInvalidCall;
    }
    out = std::make_shared<RecordingSurface>(depthDesc(format, width, height, multiSample),
                                             record_->nextResourceId++);
    return kOk;
}

// The two arguments treat null differently: a null colour keeps the current target, while a null
// depth leaves no depth buffer bound. The size passed to targetChanged comes from whichever colour
// surface is now current, so it is sent even when only the depth surface changes.
Result RecordingDevice::setRenderTarget(const SurfacePtr& colour, const SurfacePtr& depth) {
    const auto* c = dynamic_cast<const RecordingSurface*>(colour.get());
    log("SetRenderTarget(" + (c ? "surface#" + std::to_string(c->id()) : std::string("null")) + ")");
    if (colour) {
        currentColour_ = colour;
    }
    currentDepth_ = depth;
    SurfaceDesc d;
    currentColour_->getDesc(d);
    targetChanged(d.width, d.height);
    return kOk;
}

}  // namespace gfx
