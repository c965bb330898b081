#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/types.hpp"

namespace gfx {

// Device resources. Held by std::shared_ptr: the device keeps a reference to whatever is bound, as
// Direct3D's reference counts did, so releasing a bound resource never leaves a dangling binding.

class Surface {
  public:
    virtual ~Surface() = default;
    virtual void getDesc(SurfaceDesc& out) const = 0;
};

class Texture {
  public:
    virtual ~Texture() = default;
    virtual std::uint32_t getLevelCount() const = 0;
    virtual Result getLevelDesc(std::uint32_t level, SurfaceDesc& out) const = 0;
    // The whole level, rows top first. Writes reach the device at unlockRect.
    virtual Result lockRect(std::uint32_t level, LockedRect& out, std::uint32_t flags) = 0;
    virtual Result unlockRect(std::uint32_t level) = 0;
    // Replaces the whole level with `bits`, rows top first and `pitch` bytes apart (compressed
    // levels: rows of blocks). What a discarding lock, a copy and an unlock do; a device may do it
    // without a copy of the level in between.
    virtual Result writeLevel(std::uint32_t level, const void* bits, std::uint32_t pitch);
    virtual Result getSurfaceLevel(std::uint32_t level, std::shared_ptr<Surface>& out) = 0;
};

struct VertexBufferDesc {
    std::uint32_t length = 0;
    std::uint32_t usage = 0;
    std::uint32_t fvf = 0;
    Pool pool = Pool::Managed;
};

class VertexBuffer {
  public:
    virtual ~VertexBuffer() = default;
    virtual void getDesc(VertexBufferDesc& out) const = 0;
    // offset and size in bytes; size 0 locks from offset to the end.
    virtual Result lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

struct IndexBufferDesc {
    std::uint32_t length = 0;
    std::uint32_t usage = 0;
    Format format = Format::Index16;
    Pool pool = Pool::Managed;
};

class IndexBuffer {
  public:
    virtual ~IndexBuffer() = default;
    virtual void getDesc(IndexBufferDesc& out) const = 0;
    virtual Result lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

using TexturePtr = std::shared_ptr<Texture>;
using SurfacePtr = std::shared_ptr<Surface>;
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;

}  // namespace gfx
