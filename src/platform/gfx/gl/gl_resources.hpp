#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gl/gl_context.hpp"
#include "platform/gfx/gl/gl_formats.hpp"
#include "platform/gfx/resources.hpp"

namespace gfx::gl {

// The context and what every resource of a device shares. Resources hold it too, so a texture kept
// after its device is gone can still delete its GL object.
struct GlShared {
    std::unique_ptr<GlContext> context;
    bool current() { return ensureCurrent(context.get()); }
    ~GlShared() {
        if (context) {
            forgetCurrent(context.get());
        }
    }
};

class GlTexture : public Texture, public std::enable_shared_from_this<GlTexture> {
  public:
    GlTexture(std::shared_ptr<GlShared> shared, GLuint name, const SurfaceDesc& top, std::uint32_t levels);
    ~GlTexture() override;

    std::uint32_t getLevelCount() const override { return levels_; }
    Result getLevelDesc(std::uint32_t level, SurfaceDesc& out) const override;
    Result lockRect(std::uint32_t level, LockedRect& out, std::uint32_t flags) override;
    Result unlockRect(std::uint32_t level) override;
    // Straight from `bits` into the texture: no copy of the level on the way.
    Result writeLevel(std::uint32_t level, const void* bits, std::uint32_t pitch) override;
    Result getSurfaceLevel(std::uint32_t level, SurfacePtr& out) override;

    GLuint name() const { return name_; }
    bool isRenderTarget() const { return (top_.usage & Usage::RenderTarget) != 0; }
    Format format() const { return top_.format; }

  private:
    std::shared_ptr<GlShared> shared_;
    GLuint name_;
    SurfaceDesc top_;
    std::uint32_t levels_;
    std::vector<std::vector<std::uint8_t>> locked_;  // per level while locked
};

// A surface: the back buffer or its depth buffer, a level of a texture, or a depth surface.
class GlSurface : public Surface {
  public:
    enum class Kind { BackBuffer, BackDepth, TextureLevel, DepthBuffer };

    GlSurface(Kind kind, const SurfaceDesc& desc) : kind_(kind), desc_(desc) {}
    GlSurface(std::shared_ptr<GlTexture> texture, std::uint32_t level, const SurfaceDesc& desc)
        : kind_(Kind::TextureLevel), desc_(desc), texture_(std::move(texture)), level_(level) {}
    GlSurface(std::shared_ptr<GlShared> shared, GLuint renderbuffer, const SurfaceDesc& desc)
        : kind_(Kind::DepthBuffer), desc_(desc), shared_(std::move(shared)), renderbuffer_(renderbuffer) {}
    ~GlSurface() override;

    void getDesc(SurfaceDesc& out) const override { out = desc_; }
    Kind kind() const { return kind_; }
    const std::shared_ptr<GlTexture>& texture() const { return texture_; }
    std::uint32_t level() const { return level_; }
    GLuint renderbuffer() const { return renderbuffer_; }

  private:
    Kind kind_;
    SurfaceDesc desc_;
    std::shared_ptr<GlTexture> texture_;
    std::uint32_t level_ = 0;
    std::shared_ptr<GlShared> shared_;
    GLuint renderbuffer_ = 0;
};

// Vertex and index data live twice, as managed resources did: a copy in memory that locks hand
// out, and the GL buffer that unlock refreshes. Rewriting a GL buffer that a draw of the frame still
// reads makes a software rasteriser finish everything queued first, so a small buffer refilled after
// a draw moves on to another GL buffer of a small ring instead (the overlays refill one quad dozens
// of times a frame). The ring holds at most kRingBytes, so a big buffer (a particle emitter's) has a
// ring of one: its whole refill gives the driver new storage for the same GL buffer, and the old
// storage goes once the draws that read it are done.
class GlBuffer {
  public:
    static constexpr std::size_t kRing = 64;
    static constexpr std::size_t kRingBytes = 64 * 1024;

    // How many GL buffers a buffer of `length` bytes may cycle through.
    static std::size_t ringFor(std::uint32_t length) {
        return length == 0 ? kRing : std::clamp<std::size_t>(kRingBytes / length, 1, kRing);
    }

    GlBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, bool dynamic);
    ~GlBuffer();
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    Result lock(std::uint32_t offset, std::uint32_t size, void*& data);
    Result unlock();
    GLuint name() const { return names_.empty() ? 0 : names_[current_]; }
    bool valid() const { return name() != 0; }
    // A draw reads the current GL buffer.
    void markUsed() const { used_ = true; }

  private:
    std::shared_ptr<GlShared> shared_;
    std::vector<GLuint> names_;
    std::size_t current_ = 0;
    mutable bool used_ = false;
    bool dynamic_;
    std::vector<std::uint8_t> bytes_;
    std::uint32_t dirtyBegin_ = 0;
    std::uint32_t dirtyEnd_ = 0;
    int locks_ = 0;
};

class GlVertexBuffer : public VertexBuffer {
  public:
    GlVertexBuffer(std::shared_ptr<GlShared> shared, const VertexBufferDesc& desc)
        : desc_(desc), buffer_(std::move(shared), desc.length, (desc.usage & Usage::Dynamic) != 0) {}
    void getDesc(VertexBufferDesc& out) const override { out = desc_; }
    Result lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t) override {
        return buffer_.lock(offset, size, data);
    }
    Result unlock() override { return buffer_.unlock(); }
    const GlBuffer& buffer() const { return buffer_; }
    std::uint32_t length() const { return desc_.length; }

  private:
    VertexBufferDesc desc_;
    GlBuffer buffer_;
};

class GlIndexBuffer : public IndexBuffer {
  public:
    GlIndexBuffer(std::shared_ptr<GlShared> shared, const IndexBufferDesc& desc)
        : desc_(desc), buffer_(std::move(shared), desc.length, (desc.usage & Usage::Dynamic) != 0) {}
    void getDesc(IndexBufferDesc& out) const override { out = desc_; }
    Result lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t) override {
        return buffer_.lock(offset, size, data);
    }
    Result unlock() override { return buffer_.unlock(); }
    const GlBuffer& buffer() const { return buffer_; }
    std::uint32_t length() const { return desc_.length; }

  private:
    IndexBufferDesc desc_;
    GlBuffer buffer_;
};

}  // namespace gfx::gl
