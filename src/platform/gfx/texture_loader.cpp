/*
 * Turns the bytes of an image file into a filled texture. createTextureFromFileInMemoryEx decodes
 * to RGBA, applies the colour key, settles size and format, has the device create the texture,
 * then scales the picture and builds its mip chain. Each level is locked, written by packLevel in
 * the texture's own format and unlocked. The caller's texture pointer is set only at the very end,
 * so after any failure it is null.
 */
#include "platform/gfx/texture_loader.hpp"

#include <algorithm>
#include <cstring>

#include "platform/gfx/format_info.hpp"
#include "platform/image/decode.hpp"
#include "platform/image/dxt_encoder.hpp"
#include "platform/image/resample.hpp"

namespace gfx {

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue, with red highest. For (255, 128, 0): 31 <<
// 11 is 0xF800, 32 << 5 is 0x0400 and blue adds 0, giving 0xFC00.
std::uint16_t pack565(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

std::uint16_t pack1555(const std::uint8_t* p, bool withAlpha) {
    // One bit of alpha is left, so it is cut at the middle: 127 becomes 0 and 128 becomes 1.
    // Without alpha the spare bit is set, so the pixel still reads as opaque if the bit is used.
    const std::uint16_t a = withAlpha ? (p[3] >= 128 ? 1 : 0) : 1;
    return static_cast<std::uint16_t>((a << 15) | ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
}

// Four bits per channel with alpha on top: RGBA (255, 128, 0, 64) gives 0x4F80.
std::uint16_t pack4444(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(((p[3] >> 4) << 12) | ((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) |
                                      (p[2] >> 4));
}

}  // namespace

bool packLevel(const image::Image& level, Format format, const LockedRect& target) {
    auto* base = static_cast<std::uint8_t*>(target.bits);
    if (base == nullptr || level.empty()) {
        return false;
    }
    if (isCompressedFormat(format)) {
        // Dxt4 falls through to this start value and Dxt2 joins Dxt3 below, because each pair
        // shares one block layout.
        image::DxtKind kind = image::DxtKind::Dxt5;
        if (format == Format::Dxt1) {
            kind = image::DxtKind::Dxt1;
        } else if (format == Format::Dxt2 || format == Format::Dxt3) {
            kind = image::DxtKind::Dxt3;
        }
        const std::vector<std::uint8_t> blocks = image::encodeDxt(level, kind);
        const std::uint32_t rowBytes = rowPitch(format, level.width);
        const std::uint32_t rows = levelRows(format, level.height);
        // Encoded rows are packed tightly while the locked level may have padding after each row,
        // so they are copied one by one. A row here is a row of 4x4 blocks: an 8 x 8 Dxt1 level
        // has 2 rows of 16 bytes.
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::memcpy(base + std::size_t{r} * target.pitch, &blocks[std::size_t{r} * rowBytes], rowBytes);
        }
        return true;
    }
    for (std::uint32_t y = 0; y < level.height; ++y) {
        std::uint8_t* row = base + std::size_t{y} * target.pitch;
        for (std::uint32_t x = 0; x < level.width; ++x) {
            const std::uint8_t* p = level.pixel(x, y);
            switch (format) {
                case Format::A8R8G8B8:
                case Format::X8R8G8B8: {
                    std::uint8_t* q = row + x * 4;
                    // The picture is stored as R, G, B, A and the target as B, G, R, A, so red and
                    // blue change places.
                    q[0] = p[2];
                    q[1] = p[1];
                    q[2] = p[0];
                    q[3] = format == Format::A8R8G8B8 ? p[3] : 0xFF;
                    break;
                }
                case Format::R8G8B8: {
                    std::uint8_t* q = row + x * 3;
                    q[0] = p[2];
                    q[1] = p[1];
                    q[2] = p[0];
                    break;
                }
                case Format::R5G6B5: {
                    const std::uint16_t v = pack565(p);
                    // Copied as bytes, so the row needs no 16-bit alignment.
                    std::memcpy(row + x * 2, &v, 2);
                    break;
                }
                case Format::A1R5G5B5:
                case Format::X1R5G5B5: {
                    const std::uint16_t v = pack1555(p, format == Format::A1R5G5B5);
                    std::memcpy(row + x * 2, &v, 2);
                    break;
                }
                case Format::A4R4G4B4: {
                    const std::uint16_t v = pack4444(p);
                    std::memcpy(row + x * 2, &v, 2);
                    break;
                }
                case Format::A8:
                    row[x] = p[3];
                    break;
                default:
                    // A format with no case ends the call at the first pixel, before anything has
                    // been written.
                    return false;
            }
        }
    }
    return true;
}

Result createTextureFromFileInMemoryEx(Device& device, const void* data, std::size_t size,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                       std::uint32_t usage, Format format, Pool pool, std::uint32_t,
                                       std::uint32_t, Color colorKey, ImageInfo* info, TexturePtr& out) {
    out.reset();
    image::Image picture;
    if (data == nullptr || !image::decode(static_cast<const std::uint8_t*>(data), size, picture)) {
        return kErrInvalidData;
    }
    const Format own = picture.hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    // Filled as soon as the decode succeeds, with the file's own size, so the caller has it even
    // when creating the texture fails later.
    if (info != nullptr) {
        *info = ImageInfo{picture.width, picture.height, own};
    }
    if (colorKey != 0) {
        // Reorders the key from 0xAARRGGBB to the picture's R, G, B, A bytes: 0xFF00FF00 becomes
        // 0, 255, 0, 255. Alpha is compared too, so a key with alpha 0 does not match opaque
        // pixels. This has to happen before scaling, which blends neighbouring colours and would
        // leave few exact matches.
        const std::uint8_t key[4] = {
            static_cast<std::uint8_t>(colorKey >> 16), static_cast<std::uint8_t>(colorKey >> 8),
            static_cast<std::uint8_t>(colorKey), static_cast<std::uint8_t>(colorKey >> 24)};
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            if (std::memcmp(&picture.rgba[i], key, 4) == 0) {
                std::memset(&picture.rgba[i], 0, 4);
            }
        }
    }

    Caps caps;
    device.getDeviceCaps(caps);
    const bool fromFile = width == kFromFile || width == kDefault;
    std::uint32_t w = fromFile ? picture.width : width;
    std::uint32_t h = (height == kFromFile || height == kDefault) ? picture.height : height;
    // A limit of 0 counts as no limit. Each side is cut on its own, so 8192 x 1024 under a limit
    // of 4096 becomes 4096 x 1024 and the proportions change.
    if (caps.maxTextureWidth > 0) {
        w = std::min(w, caps.maxTextureWidth);
    }
    if (caps.maxTextureHeight > 0) {
        h = std::min(h, caps.maxTextureHeight);
    }
    const Format target = format == Format::Unknown ? own : format;
    const std::uint32_t levels = (mipLevels == 0 || mipLevels == kDefault) ? 0 : mipLevels;

    TexturePtr texture;
    const Result created = device.createTexture(w, h, levels, usage, target, pool, texture);
    if (failed(created)) {
        return created;
    }
    // The chain follows the level count the texture reports, because a request of 0 leaves that
    // number to the device.
    std::vector<image::Image> chain = image::mipChain(image::resize(picture, w, h), texture->getLevelCount());
    for (std::uint32_t level = 0; level < texture->getLevelCount() && level < chain.size(); ++level) {
        LockedRect rect;
        if (failed(texture->lockRect(level, rect, 0))) {
            return kFail;
        }
        const bool packed = packLevel(chain[level], target, rect);
        // Unlocked before the result is looked at, so a failed conversion does not leave the level
        // locked.
        texture->unlockRect(level);
        if (!packed) {
            return kFail;
        }
    }
    out = std::move(texture);
    return kOk;
}

}  // namespace gfx
