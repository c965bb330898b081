#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/device.hpp"

namespace render {

constexpr std::uint32_t kMaxBufferSlots = 10000;

// Names no buffer; converts to a handle of either kind.
struct NoBuffer {};
inline constexpr NoBuffer kNoBuffer{};

// A slot of the pool, typed by the kind of buffer it holds, so a vertex handle cannot be handed
// to an index call. The slot number is -1 for none.
template <typename Kind>
class BufferHandle {
  public:
    constexpr BufferHandle() = default;
    constexpr BufferHandle(NoBuffer) {}
    constexpr explicit BufferHandle(std::int32_t slot) : slot_(slot) {}

    constexpr std::int32_t slot() const { return slot_; }
    bool operator==(const BufferHandle&) const = default;

  private:
    std::int32_t slot_ = -1;
};

using VertexBufferHandle = BufferHandle<struct VertexSlotKind>;
using IndexBufferHandle = BufferHandle<struct IndexSlotKind>;

// Every vertex and index buffer of the system, by slot handle. A vertex slot remembers its
// format and stride, so binding it selects both. Handles count up from 0 and are never returned.
// A slot whose buffer could not be made stays handed out but holds nothing: locks of it give null
// and binds of it bind no buffer.
class BufferPool {
  public:
    struct VertexSlot {
        bool used = false;
        std::uint32_t format = 0;
        std::uint32_t stride = 0;
        std::uint32_t vertexCount = 0;
        gfx::VertexBufferPtr buffer;
    };
    struct IndexSlot {
        bool used = false;
        std::uint32_t indexCount = 0;
        gfx::IndexBufferPtr buffer;
    };

    // Keeps the renderer and reads its viewport; nothing without a renderer.
    void attach(gfx::Device* renderer);
    gfx::Device* renderer() const { return renderer_; }
    // Lets go of the renderer and of every buffer, keeping the slots counted; for the teardown,
    // which releases the device after this.
    void detach();
    const gfx::Viewport& viewport() const { return viewport_; }

    // No handle, or one not handed out yet, takes the next slot; a handed-out one has its
    // buffer replaced. When all slots are taken the handle names no buffer and kOutOfMemory is returned.
    gfx::Result createVertexBuffer(VertexBufferHandle& handle, std::uint32_t format,
                                   std::uint32_t vertexCount);
    gfx::Result createIndexBuffer(IndexBufferHandle& handle, std::uint32_t indexCount);

    void* lockVertices(VertexBufferHandle handle);
    void unlockVertices(VertexBufferHandle handle);
    // Lock, copy, unlock; false (and nothing copied) when the bytes do not fit.
    bool fillVertices(VertexBufferHandle handle, const void* bytes, std::size_t length);
    std::uint16_t* lockIndices(IndexBufferHandle handle);
    void unlockIndices(IndexBufferHandle handle);

    void bindVertices(std::uint32_t stream, VertexBufferHandle handle);
    void bindIndices(IndexBufferHandle handle);

    // Writes the four corners of a viewport-relative rectangle as a strip (left bottom, left top,
    // right bottom, right top) into a ScreenVertex buffer, keeping each vertex's z and 1/w.
    bool fillScreenQuad(VertexBufferHandle handle, float x, float y, float w, float h, std::uint32_t colour,
                        float uLeft, float vTop, float uRight, float vBottom);

    std::uint32_t vertexSlotCount() const { return vertexSlotCount_; }
    std::uint32_t indexSlotCount() const { return indexSlotCount_; }
    const VertexSlot* vertexSlot(VertexBufferHandle handle) const;
    const IndexSlot* indexSlot(IndexBufferHandle handle) const;

  private:
    VertexSlot* slot(VertexBufferHandle handle);

    gfx::Device* renderer_ = nullptr;
    gfx::Viewport viewport_;
    std::unique_ptr<std::array<VertexSlot, kMaxBufferSlots>> vertexSlots_ =
        std::make_unique<std::array<VertexSlot, kMaxBufferSlots>>();
    std::uint32_t vertexSlotCount_ = 0;
    std::unique_ptr<std::array<IndexSlot, kMaxBufferSlots>> indexSlots_ =
        std::make_unique<std::array<IndexSlot, kMaxBufferSlots>>();
    std::uint32_t indexSlotCount_ = 0;
};

// The one pool the system shares.
BufferPool& bufferPool();

}  // namespace render
