/*
 * Supplies the default whole-level upload for textures, built from the lock and unlock that each
 * device implements.
 */
#include "platform/gfx/resources.hpp"

#include <cstring>

#include "platform/gfx/format_info.hpp"

namespace gfx {

Result Texture::writeLevel(std::uint32_t level, const void* bits, std::uint32_t pitch) {
    SurfaceDesc desc;
    if (bits == nullptr || failed(getLevelDesc(level, desc))) {
        return kErrInvalidCall;
    }
    const std::uint32_t rowBytes = rowPitch(desc.format, desc.width);
    // Source rows may be padded but not overlap: with 60 row bytes, a pitch of 64 passes and 56 is
    // refused.
    if (pitch < rowBytes) {
        return kErrInvalidCall;
    }
    LockedRect rect;
    if (failed(lockRect(level, rect, LockFlags::Discard))) {
        return kFail;
    }
    auto* target = static_cast<std::uint8_t*>(rect.bits);
    if (target == nullptr) {
        unlockRect(level);
        return kFail;
    }
    const auto* source = static_cast<const std::uint8_t*>(bits);
    const std::uint32_t rows = levelRows(desc.format, desc.height);
    // Source and target step by their own pitches, so padding is never copied.
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::memcpy(target + std::size_t{r} * static_cast<std::uint32_t>(rect.pitch),
                    source + std::size_t{r} * pitch, rowBytes);
    }
    return unlockRect(level);
}

}  // namespace gfx
