/*
 * Keeps textures, surfaces and buffers in OpenGL behind a lock and unlock interface. Locking hands
 * out system memory, and unlocking uploads it: a texture level gets a temporary copy for each
 * lock, while a buffer has a lasting one. GL calls are made only after the shared state confirms
 * that its context is current, which is why destructors may skip deleting their names. Buffers can
 * rotate through several GL names, so that rewriting a whole buffer need not disturb one a draw
 * may still be reading.
 */
#include "platform/gfx/gl/gl_resources.hpp"

#include <algorithm>
#include <cstring>

#include "platform/gfx/format_info.hpp"

namespace gfx::gl {

// locked_ gets one empty byte vector per level; empty means that the level is not locked.
GlTexture::GlTexture(std::shared_ptr<GlShared> shared, GLuint name, const SurfaceDesc& top,
                     std::uint32_t levels)
    : shared_(std::move(shared)), name_(name), top_(top), levels_(levels), locked_(levels) {}

GlTexture::~GlTexture() {
    if (shared_->current()) {
        glDeleteTextures(1, &name_);
    }
}

Result GlTexture::getLevelDesc(std::uint32_t level, SurfaceDesc& out) const {
    if (level >= levels_) {
        return kErrInvalidCall;
    }
    out = top_;
    out.width = mipExtent(top_.width, level);
    out.height = mipExtent(top_.height, level);
    return kOk;
}

Result GlTexture::lockRect(std::uint32_t level, LockedRect& out, std::uint32_t flags) {
    out = LockedRect{};
    // Refuses render targets and a second lock on the same level; different levels may be locked
    // at the same time.
    if (level >= levels_ || isRenderTarget() || !locked_[level].empty() || !shared_->current()) {
        return kErrInvalidCall;
    }
    const std::uint32_t w = mipExtent(top_.width, level);
    const std::uint32_t h = mipExtent(top_.height, level);
    std::vector<std::uint8_t>& bytes = locked_[level];
    // Giving the vector a size is also what marks the level as locked.
    bytes.resize(levelBytes(top_.format, w, h));
    // With Discard the old contents are not fetched, yet unlockRect uploads the whole level, so
    // bytes the caller leaves alone replace what was there.
    if ((flags & LockFlags::Discard) == 0) {
        // The level keeps what it held: read it back.
        GlFormat f;
        glFormatOf(top_.format, f);
        glBindTexture(GL_TEXTURE_2D, name_);
        // OpenGL's default alignment of 4 would pad a 6-byte row, three 16-bit pixels, to 8 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (f.compressed) {
            glGetCompressedTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), bytes.data());
        } else {
            glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), f.format, f.type, bytes.data());
        }
    }
    out.pitch = static_cast<std::int32_t>(rowPitch(top_.format, w));
    // The pointer is good only until unlockRect, which takes the vector away.
    out.bits = bytes.data();
    return kOk;
}

Result GlTexture::unlockRect(std::uint32_t level) {
    if (level >= levels_ || locked_[level].empty()) {
        return kErrInvalidCall;
    }
    // Taken out before the context check, so the level ends up unlocked even when the upload can't
    // be made.
    std::vector<std::uint8_t> bytes = std::move(locked_[level]);
    locked_[level].clear();
    if (!shared_->current()) {
        return kErrInvalidCall;
    }
    const auto w = static_cast<GLsizei>(mipExtent(top_.width, level));
    const auto h = static_cast<GLsizei>(mipExtent(top_.height, level));
    GlFormat f;
    glFormatOf(top_.format, f);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (f.compressed) {
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, f.internalFormat,
                                  static_cast<GLsizei>(bytes.size()), bytes.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, f.format, f.type, bytes.data());
    }
    return kOk;
}

// Uploads straight from the caller's memory without a lock, and fails while the level is locked.
Result GlTexture::writeLevel(std::uint32_t level, const void* bits, std::uint32_t pitch) {
    if (level >= levels_ || isRenderTarget() || !locked_[level].empty() || bits == nullptr ||
        !shared_->current()) {
        return kErrInvalidCall;
    }
    const std::uint32_t w = mipExtent(top_.width, level);
    const std::uint32_t h = mipExtent(top_.height, level);
    const std::uint32_t rowBytes = rowPitch(top_.format, w);
    GlFormat f;
    // Rows may be padded only in uncompressed formats; compressed data must be tightly packed, as
    // it is uploaded as one block.
    if (!glFormatOf(top_.format, f) || pitch < rowBytes || (f.compressed && pitch != rowBytes)) {
        return kErrInvalidCall;
    }
    // If a 64-texel row takes 128 bytes, this is 2, and a pitch of 160 becomes a row length of 80
    // below.
    const std::uint32_t texelBytes = f.compressed ? 0 : rowBytes / w;
    // GL_UNPACK_ROW_LENGTH counts texels, so a pitch that is not a whole number of them can't be
    // expressed.
    if (!f.compressed && pitch % texelBytes != 0) {
        return kErrInvalidCall;
    }
    // Clears older errors so that the final check reports only this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (f.compressed) {
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                                  static_cast<GLsizei>(h), f.internalFormat,
                                  static_cast<GLsizei>(levelBytes(top_.format, w, h)), bits);
    } else {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / texelBytes));
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), f.format, f.type, bits);
        // The row length stays set in the context, and unlockRect relies on it being 0 for its
        // packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    return glGetError() == GL_NO_ERROR ? kOk : kFail;
}

// shared_from_this requires the texture to be owned by a shared_ptr already.
Result GlTexture::getSurfaceLevel(std::uint32_t level, SurfacePtr& out) {
    out.reset();
    SurfaceDesc d;
    if (failed(getLevelDesc(level, d))) {
        return kErrInvalidCall;
    }
    // The surface keeps its texture alive, as a Direct3D surface held a reference to its container.
    std::shared_ptr<GlTexture> self = shared_from_this();
    out = std::make_shared<GlSurface>(std::move(self), level, d);
    return kOk;
}

GlSurface::~GlSurface() {
    if (renderbuffer_ != 0 && shared_ && shared_->current()) {
        glDeleteRenderbuffers(1, &renderbuffer_);
    }
}

// Without a context, or when memory runs out, names_ stays empty and the destructor has nothing to
// delete.
GlBuffer::GlBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, bool dynamic)
    : shared_(std::move(shared)), dynamic_(dynamic), bytes_(length) {
    if (!shared_->current()) {
        return;
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    // The copy-write target is used so that vertex and index buffer bindings are left alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), nullptr,
                 dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteBuffers(1, &name);
        return;
    }
    names_.push_back(name);
}

GlBuffer::~GlBuffer() {
    if (!names_.empty() && shared_->current()) {
        glDeleteBuffers(static_cast<GLsizei>(names_.size()), names_.data());
    }
}

Result GlBuffer::lock(std::uint32_t offset, std::uint32_t size, void*& data) {
    data = nullptr;
    const auto length = static_cast<std::uint32_t>(bytes_.size());
    // Comparing size with what is left after offset avoids overflow: 60 plus 0xFFFFFFF0 would wrap
    // to 44 and seem to fit in 100 bytes.
    if (!valid() || offset > length || (size != 0 && size > length - offset)) {
        return kErrInvalidCall;
    }
    // A size of 0 means everything from offset to the end.
    const std::uint32_t end = size == 0 ? length : offset + size;
    if (locks_ == 0) {
        dirtyBegin_ = offset;
        dirtyEnd_ = end;
    } else {
        // Overlapping locks share one range that covers them all: [0, 20) and [60, 80) become [0,
        // 80).
        dirtyBegin_ = std::min(dirtyBegin_, offset);
        dirtyEnd_ = std::max(dirtyEnd_, end);
    }
    ++locks_;
    data = bytes_.data() + offset;
    return kOk;
}

Result GlBuffer::unlock() {
    if (locks_ == 0) {
        return kErrInvalidCall;
    }
    // Only the last unlock uploads, as the other holders may still be writing.
    if (--locks_ > 0) {
        return kOk;
    }
    // Reports success without uploading; the written bytes remain in bytes_.
    if (!shared_->current() || dirtyEnd_ <= dirtyBegin_) {
        return kOk;
    }
    const bool whole = dirtyBegin_ == 0 && dirtyEnd_ == bytes_.size();
    if (whole && used_) {
        // The current GL buffer may still be read by a draw of this frame: take the next one.
        if (names_.size() < ringFor(static_cast<std::uint32_t>(bytes_.size()))) {
            // The new name has no storage yet. The glBufferData call below gives it some, which
            // works because this branch is taken only for whole rewrites.
            GLuint name = 0;
            glGenBuffers(1, &name);
            names_.push_back(name);
            current_ = names_.size() - 1;
        } else {
            // With three names, index 2 wraps round to 0.
            current_ = (current_ + 1) % names_.size();
        }
        used_ = false;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, name());
    if (whole) {
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(),
                     dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    } else {
        // Partial changes stay on the current name, because the others in the ring hold older
        // contents.
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(dirtyBegin_),
                        static_cast<GLsizeiptr>(dirtyEnd_ - dirtyBegin_), bytes_.data() + dirtyBegin_);
    }
    return kOk;
}

}  // namespace gfx::gl
