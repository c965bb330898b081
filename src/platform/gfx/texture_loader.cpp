/*
 * Turns the bytes of a picture file into a device texture in two halves. The first decodes,
 * applies the colour key, scales, and packs one mip level after another without touching a device.
 * The second creates the texture and writes the packed levels into it. A PreparedTexture carries
 * everything between them, failure included: the upload hands a failed result back unchanged, so
 * the caller can run both halves in turn and check only the last result.
 */
#include "platform/gfx/texture_loader.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gfx/format_info.hpp"
#include "platform/image/decode.hpp"
#include "platform/image/dxt_encoder.hpp"
#include "platform/image/resample.hpp"

namespace gfx {

namespace {

// The low bits of each channel are dropped, not rounded, to leave 5, 6 and 5 bits. For example
// (255, 128, 0) gives 31, 32 and 0, packed as 0xFC00.
std::uint16_t pack565(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

std::uint16_t pack1555(const std::uint8_t* p, bool withAlpha) {
    // Alpha shrinks to one bit with the cut at 128: 127 becomes 0 and 128 becomes 1. Without alpha
    // the top bit is set, so pure red with alpha 127 packs to 0x7C00 as A1R5G5B5 but to 0xFC00 as
    // X1R5G5B5.
    const std::uint16_t a = withAlpha ? (p[3] >= 128 ? 1 : 0) : 1;
    return static_cast<std::uint16_t>((a << 15) | ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
}

// Keeps the top four bits of each channel, alpha highest: R, G, B, A of 0xFF, 0x80, 0x10, 0x7F
// become 0x7F81.
std::uint16_t pack4444(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(((p[3] >> 4) << 12) | ((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) |
                                      (p[2] >> 4));
}

// The 32-bit formats hold a level's pixels as the picture holds them with red and blue swapped
// (and, without alpha, an opaque fourth byte): the level's own bytes become the packed ones.
bool packInPlace(image::Image& level, Format format) {
    // On false the level is untouched and the caller falls back to packLevel. The size must be
    // exactly four bytes a pixel, since the buffer itself becomes the packed rows.
    if ((format != Format::A8R8G8B8 && format != Format::X8R8G8B8) ||
        level.rgba.size() != std::size_t{level.width} * level.height * 4) {
        return false;
    }
    std::uint8_t* p = level.rgba.data();
    const std::uint8_t* const end = p + level.rgba.size();
    if (format == Format::A8R8G8B8) {
        for (; p != end; p += 4) {
            std::swap(p[0], p[2]);
        }
    } else {
        for (; p != end; p += 4) {
            std::swap(p[0], p[2]);
            p[3] = 0xFF;
        }
    }
    return true;
}

}  // namespace

bool packLevel(const image::Image& level, Format format, const LockedRect& target) {
    auto* base = static_cast<std::uint8_t*>(target.bits);
    if (base == nullptr || level.empty()) {
        return false;
    }
    if (isCompressedFormat(format)) {
        // Dxt4 and Dxt5 both keep this starting kind, as Dxt2 and Dxt3 share theirs: the paired
        // codes have one block layout.
        image::DxtKind kind = image::DxtKind::Dxt5;
        if (format == Format::Dxt1) {
            kind = image::DxtKind::Dxt1;
        } else if (format == Format::Dxt2 || format == Format::Dxt3) {
            kind = image::DxtKind::Dxt3;
        }
        const std::vector<std::uint8_t> blocks = image::encodeDxt(level, kind);
        const std::uint32_t rowBytes = rowPitch(format, level.width);
        const std::uint32_t rows = levelRows(format, level.height);
        // The encoder's rows lie back to back while the target's pitch may be wider, so they are
        // copied one at a time. A row here is a row of 4x4 blocks, not of pixels.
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
                    // Blue goes first: a 0xAARRGGBB value lies in little-endian memory as B, G, R,
                    // A.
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
                    // Copied as bytes because nothing here promises that the row is aligned for a
                    // 16-bit store.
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
                    // The format is the same for the whole level, so an unsupported one is refused
                    // at the first pixel, before anything is written.
                    return false;
            }
        }
    }
    return true;
}

PreparedTexture prepareTextureFromFileInMemory(const void* data, std::size_t size, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t mipLevels, Format format,
                                               Color colorKey, const Caps& caps) {
    PreparedTexture prepared;
    image::Image picture;
    if (data == nullptr || !image::decode(static_cast<const std::uint8_t*>(data), size, picture)) {
        prepared.result = kErrInvalidData;
        return prepared;
    }
    const Format own = picture.hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    prepared.info = ImageInfo{picture.width, picture.height, own};
    if (colorKey != 0) {
        // The key is reordered from 0xAARRGGBB into the picture's R, G, B, A order. Alpha must
        // match too: 0xFFFF00FF hits only pixels FF 00 FF FF. Keying comes before scaling, because
        // blended pixels would no longer equal the key.
        const std::uint8_t key[4] = {
            static_cast<std::uint8_t>(colorKey >> 16), static_cast<std::uint8_t>(colorKey >> 8),
            static_cast<std::uint8_t>(colorKey), static_cast<std::uint8_t>(colorKey >> 24)};
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            if (std::memcmp(&picture.rgba[i], key, 4) == 0) {
                std::memset(&picture.rgba[i], 0, 4);
            }
        }
    }
    const bool fromFile = width == kFromFile || width == kDefault;
    std::uint32_t w = fromFile ? picture.width : width;
    std::uint32_t h = (height == kFromFile || height == kDefault) ? picture.height : height;
    // Width and height are limited separately, so proportions can change: 8192x1024 under limits
    // of 4096 becomes 4096x1024. A limit of 0 means no limit.
    if (caps.maxTextureWidth > 0) {
        w = std::min(w, caps.maxTextureWidth);
    }
    if (caps.maxTextureHeight > 0) {
        h = std::min(h, caps.maxTextureHeight);
    }
    prepared.width = w;
    prepared.height = h;
    prepared.format = format == Format::Unknown ? own : format;
    prepared.levelCount = (mipLevels == 0 || mipLevels == kDefault) ? 0 : mipLevels;
    const std::uint32_t levels = prepared.levelCount == 0 ? fullMipCount(w, h) : prepared.levelCount;
    // Each level is packed as soon as the next is made from it and then let go, so that a
    // picture's unpacked chain is never held whole beside its packed one.
    image::Image level = image::resize(std::move(picture), w, h);
    for (std::uint32_t i = 0; i < levels && !level.empty(); ++i) {
        // The chain ends at 1x1 even when more levels were asked for.
        const bool more = i + 1 < levels && !(level.width == 1 && level.height == 1);
        image::Image next;
        if (more) {
            // Must come before packing: packInPlace changes the bytes of `level` itself, and its
            // buffer is then moved away.
            next = image::halve(level);
        }
        if (packInPlace(level, prepared.format)) {
            prepared.levels.push_back(std::move(level.rgba));
        } else {
            std::vector<std::uint8_t> bytes(std::size_t{rowPitch(prepared.format, level.width)} *
                                            levelRows(prepared.format, level.height));
            const LockedRect rect{static_cast<std::int32_t>(rowPitch(prepared.format, level.width)),
                                  bytes.data()};
            if (!packLevel(level, prepared.format, rect)) {
                prepared.result = kFail;
                // A failed picture carries no partial chain.
                prepared.levels.clear();
                return prepared;
            }
            prepared.levels.push_back(std::move(bytes));
        }
        if (!more) {
            break;
        }
        level = std::move(next);
    }
    prepared.result = kOk;
    return prepared;
}

Result uploadPreparedTexture(Device& device, const PreparedTexture& prepared, std::uint32_t usage, Pool pool,
                             TexturePtr& out) {
    // Cleared first and set only at the end, so a failure leaves null instead of the caller's
    // earlier texture or a half-filled one.
    out.reset();
    if (failed(prepared.result)) {
        return prepared.result;
    }
    TexturePtr texture;
    const Result created = device.createTexture(prepared.width, prepared.height, prepared.levelCount, usage,
                                                prepared.format, pool, texture);
    if (failed(created)) {
        return created;
    }
    std::uint32_t w = prepared.width;
    std::uint32_t h = prepared.height;
    // Device and picture may disagree on the number of levels; the shorter chain decides.
    for (std::uint32_t level = 0; level < texture->getLevelCount() && level < prepared.levels.size();
         ++level) {
        const std::uint32_t rowBytes = rowPitch(prepared.format, w);
        const std::uint32_t rows = levelRows(prepared.format, h);
        const std::vector<std::uint8_t>& bytes = prepared.levels[level];
        // writeLevel gets only a pointer and a pitch, so the length has to be checked here.
        if (bytes.size() < std::size_t{rowBytes} * rows) {
            return kFail;
        }
        // Every texel of the level is written: nothing of what it held need be read or kept.
        if (failed(texture->writeLevel(level, bytes.data(), rowBytes))) {
            return kFail;
        }
        // Has to follow the sizes the levels were packed at. Odd sides round down and 1 stays 1:
        // 5, 2, 1, 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    out = std::move(texture);
    return kOk;
}

// The two unnamed arguments are the filters; they are ignored and do not affect scaling.
Result createTextureFromFileInMemoryEx(Device& device, const void* data, std::size_t size,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                       std::uint32_t usage, Format format, Pool pool, std::uint32_t,
                                       std::uint32_t, Color colorKey, ImageInfo* info, TexturePtr& out) {
    out.reset();
    Caps caps;
    device.getDeviceCaps(caps);
    const PreparedTexture prepared =
        prepareTextureFromFileInMemory(data, size, width, height, mipLevels, format, colorKey, caps);
    // The file's size and format are reported even when packing failed later, because decoding had
    // succeeded by then. Only unreadable data leaves `info` as it was.
    if (info != nullptr && prepared.result != kErrInvalidData) {
        *info = prepared.info;
    }
    return uploadPreparedTexture(device, prepared, usage, pool, out);
}

}  // namespace gfx
