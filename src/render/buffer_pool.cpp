/*
 * Hands out vertex and index buffers by slot number from two fixed arrays and passes them to the
 * device it is attached to. Creation records a slot's size, and for vertices its format and
 * stride, before asking the device for the buffer; locking, filling and binding then find that
 * record again through a range check on the handle. attach has to come before creation if a buffer
 * is to be made at all, and detach has to run while the device still exists. The slot counts
 * survive detach, so old handles still find their slots, now empty.
 */
#include "render/buffer_pool.hpp"

#include <cstring>

#include "render/vertex_kinds.hpp"

namespace render {

// Built on the first call, which also allocates both slot arrays, and destroyed at program exit.
BufferPool& bufferPool() {
    static BufferPool pool;
    return pool;
}

void BufferPool::attach(gfx::Device* renderer) {
    if (renderer == nullptr) {
        return;
    }
    // The viewport is copied once here, so fillScreenQuad keeps using these numbers until attach
    // is called again. A null argument leaves the earlier renderer in place; only detach clears
    // it.
    renderer_ = renderer;
    renderer_->getViewport(viewport_);
}

void BufferPool::detach() {
    // Slots at or above the count were never handed out, so they hold no buffer to release.
    for (std::uint32_t i = 0; i < vertexSlotCount_; ++i) {
        (*vertexSlots_)[i].buffer.reset();
    }
    for (std::uint32_t i = 0; i < indexSlotCount_; ++i) {
        (*indexSlots_)[i].buffer.reset();
    }
    renderer_ = nullptr;
}

BufferPool::VertexSlot* BufferPool::slot(VertexBufferHandle handle) {
    // With three slots handed out, 0 to 2 pass, while 3 and the -1 of an empty handle give null.
    if (handle.slot() < 0 || static_cast<std::uint32_t>(handle.slot()) >= vertexSlotCount_) {
        return nullptr;
    }
    return &(*vertexSlots_)[static_cast<std::size_t>(handle.slot())];
}

const BufferPool::VertexSlot* BufferPool::vertexSlot(VertexBufferHandle handle) const {
    // Dropping const is harmless here: the lookup changes nothing and the result goes back out as
    // a pointer to const.
    return const_cast<BufferPool*>(this)->slot(handle);
}

const BufferPool::IndexSlot* BufferPool::indexSlot(IndexBufferHandle handle) const {
    if (handle.slot() < 0 || static_cast<std::uint32_t>(handle.slot()) >= indexSlotCount_) {
        return nullptr;
    }
    return &(*indexSlots_)[static_cast<std::size_t>(handle.slot())];
}

gfx::Result BufferPool::createVertexBuffer(VertexBufferHandle& handle, std::uint32_t format,
                                           std::uint32_t vertexCount) {
    VertexSlot* s = slot(handle);
    if (s == nullptr) {
        if (vertexSlotCount_ >= kMaxBufferSlots) {
            handle = kNoBuffer;
            return gfx::kOutOfMemory;
        }
        // The caller's number is overwritten, not honoured: with 5 slots in use, a handle of 9
        // comes back as 5. Raising the count first is what lets the second lookup succeed.
        handle = VertexBufferHandle(static_cast<std::int32_t>(vertexSlotCount_++));
        s = slot(handle);
    }
    // The old buffer goes before anything can fail, so it can never be left paired with the new
    // format and stride.
    s->buffer.reset();
    s->format = format;
    s->stride = strideOf(format);
    s->vertexCount = vertexCount;
    s->used = true;
    // The slot is already recorded, so the handle stays valid and a later call with it, after
    // attach, can supply the buffer.
    if (renderer_ == nullptr) {
        return gfx::kErrInvalidCall;
    }
    // Multiplied in 64 bits because 32 could wrap: 134217728 vertices of 32 bytes make exactly
    // 2^32, which would become 0. A zero count or zero stride is refused by the same test.
    const std::uint64_t bytes = std::uint64_t{vertexCount} * s->stride;
    if (bytes == 0 || bytes > 0xFFFFFFFFu) {
        return gfx::kErrInvalidCall;
    }
    return renderer_->createVertexBuffer(static_cast<std::uint32_t>(bytes), 0, format, gfx::Pool::Managed,
                                         s->buffer);
}

gfx::Result BufferPool::createIndexBuffer(IndexBufferHandle& handle, std::uint32_t indexCount) {
    if (indexSlotCount_ >= kMaxBufferSlots) {
        handle = kNoBuffer;
        return gfx::kOutOfMemory;
    }
    // The incoming value of the handle is not read; each call that finds room takes the next slot.
    handle = IndexBufferHandle(static_cast<std::int32_t>(indexSlotCount_++));
    IndexSlot& s = (*indexSlots_)[static_cast<std::size_t>(handle.slot())];
    s.used = true;
    s.indexCount = indexCount;
    s.buffer.reset();
    // Each index takes two bytes, and 0x7FFFFFFF doubled is 0xFFFFFFFE, the largest size that
    // still fits 32 bits.
    if (renderer_ == nullptr || indexCount == 0 || indexCount > 0x7FFFFFFFu) {
        return gfx::kErrInvalidCall;
    }
    return renderer_->createIndexBuffer(indexCount * 2, 0, gfx::Format::Index16, gfx::Pool::Managed,
                                        s.buffer);
}

void* BufferPool::lockVertices(VertexBufferHandle handle) {
    VertexSlot* s = slot(handle);
    void* data = nullptr;
    // An unknown handle, an empty slot and a failed lock all give null; only a non-null result has
    // to be matched by unlockVertices.
    if (s == nullptr || !s->buffer || gfx::failed(s->buffer->lock(0, 0, data, 0))) {
        return nullptr;
    }
    return data;
}

void BufferPool::unlockVertices(VertexBufferHandle handle) {
    VertexSlot* s = slot(handle);
    if (s != nullptr && s->buffer) {
        s->buffer->unlock();
    }
}

bool BufferPool::fillVertices(VertexBufferHandle handle, const void* bytes, std::size_t length) {
    const VertexSlot* s = slot(handle);
    // Shorter data is accepted and written from the start of the buffer.
    if (s == nullptr || !s->buffer || bytes == nullptr || length > std::size_t{s->vertexCount} * s->stride) {
        return false;
    }
    void* data = lockVertices(handle);
    if (data == nullptr) {
        return false;
    }
    std::memcpy(data, bytes, length);
    unlockVertices(handle);
    return true;
}

std::uint16_t* BufferPool::lockIndices(IndexBufferHandle handle) {
    const IndexSlot* s = indexSlot(handle);
    void* data = nullptr;
    if (s == nullptr || !s->buffer || gfx::failed(s->buffer->lock(0, 0, data, 0))) {
        return nullptr;
    }
    return static_cast<std::uint16_t*>(data);
}

void BufferPool::unlockIndices(IndexBufferHandle handle) {
    const IndexSlot* s = indexSlot(handle);
    if (s != nullptr && s->buffer) {
        s->buffer->unlock();
    }
}

void BufferPool::bindVertices(std::uint32_t stream, VertexBufferHandle handle) {
    const VertexSlot* s = slot(handle);
    if (renderer_ == nullptr) {
        return;
    }
    if (s == nullptr) {
        // An unknown handle clears the stream but leaves the vertex format as it was.
        renderer_->setStreamSource(stream, nullptr, 0);
        return;
    }
    renderer_->setVertexShader(s->format);
    renderer_->setStreamSource(stream, s->buffer, s->buffer ? s->stride : 0);
}

void BufferPool::bindIndices(IndexBufferHandle handle) {
    if (renderer_ == nullptr) {
        return;
    }
    const IndexSlot* s = indexSlot(handle);
    renderer_->setIndices(s != nullptr ? s->buffer : nullptr, 0);
}

bool BufferPool::fillScreenQuad(VertexBufferHandle handle, float x, float y, float w, float h,
                                std::uint32_t colour, float uLeft, float vTop, float uRight, float vBottom) {
    const VertexSlot* s = slot(handle);
    // The format test guards the cast below, since the memory is written as ScreenVertex, and the
    // count test guards the four writes.
    if (s == nullptr || s->format != kScreenVertexFormat || s->vertexCount < 4) {
        return false;
    }
    auto* v = static_cast<ScreenVertex*>(lockVertices(handle));
    if (v == nullptr) {
        return false;
    }
    const auto vx = static_cast<float>(viewport_.x);
    const auto vy = static_cast<float>(viewport_.y);
    const auto vw = static_cast<float>(viewport_.width);
    const auto vh = static_cast<float>(viewport_.height);
    // In an 800 x 600 viewport at (0, 0), x = 0.25 and w = 0.5 give left 200 and right 600.
    const float left = vx + x * vw;
    const float right = vx + (x + w) * vw;
    const float top = vy + y * vh;
    const float bottom = vy + (y + h) * vh;
    // As a strip, corners 0, 1, 2 and 1, 2, 3 form the two triangles, sharing the edge from left
    // top to right bottom.
    const float corners[4][4] = {
        {left, bottom, uLeft, vBottom},
        {left, top, uLeft, vTop},
        {right, bottom, uRight, vBottom},
        {right, top, uRight, vTop},
    };
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].colour = colour;
        v[i].u = corners[i][2];
        v[i].v = corners[i][3];
    }
    unlockVertices(handle);
    return true;
}

}  // namespace render
