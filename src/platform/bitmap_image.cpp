/*
 * Turns bitmap bytes held in memory into an image of 32-bit ARGB pixels. Input that starts with
 * "BM" goes to SDL as it is; anything else is taken for a bare info header and first copied behind
 * a rebuilt file header. SDL then parses the file, converts it to one pixel format, and the rows
 * are copied out.
 */
#include "platform/bitmap_image.hpp"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/byte_io.hpp"

namespace platform {
namespace {

// A resource bitmap starts with its info header; the file header in front of it says where
// the pixels begin, which is after the header, the colour masks and the palette.
bool withFileHeader(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    constexpr std::size_t kFileHeader = 14;
    // With 40 bytes present, none of the fixed-field reads below can run out. The upper limit
    // keeps the size an int after the 14 bytes are added.
    if (size < 40 || size > 0x7fffffff - kFileHeader) {
        return false;
    }
    ByteReader info({data, size});
    const std::uint32_t headerSize = info.u32();
    if (headerSize < 40 || headerSize > size) {
        return false;
    }
    info.skip(4 + 4 + 2);  // width, height, planes
    const std::uint16_t bitCount = info.u16();
    const std::uint32_t compression = info.u32();
    info.skip(4 + 4 + 4);  // image size, resolution
    std::uint32_t colours = info.u32();
    // Zero means a full palette: 8 bits give 256 entries, so with a 40-byte header and no masks
    // the pixels start at 14 + 40 + 1024 = 1078.
    if (colours == 0 && bitCount <= 8) {
        colours = 1u << bitCount;
    }
    if (colours > 256) {
        return false;
    }
    std::uint32_t masks = 0;
    // Only the 40-byte header has its masks behind it, three or four of 4 bytes each; longer
    // headers contain them.
    if (headerSize == 40 && (compression == 3 || compression == 6)) {
        masks = compression == 3 ? 12 : 16;
    }
    const std::uint32_t pixelOffset =
        static_cast<std::uint32_t>(kFileHeader) + headerSize + masks + colours * 4;
    ByteWriter file;
    file.raw(std::string_view("BM"));
    file.u32(static_cast<std::uint32_t>(kFileHeader + size));
    file.u32(0);  // reserved
    file.u32(pixelOffset);
    file.raw({data, size});
    out = std::move(file.bytes());
    return true;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

bool decodeBitmap(const std::uint8_t* data, std::size_t size, Image& out) {
    out = Image{};
    if (data == nullptr || size < 2 || size > 0x7fffffff) {
        return false;
    }
    std::vector<std::uint8_t> file;
    const std::uint8_t* bytes = data;
    std::size_t length = size;
    if (!(data[0] == 'B' && data[1] == 'M')) {
        if (!withFileHeader(data, size, file)) {
            return false;
        }
        bytes = file.data();
        length = file.size();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (rw == nullptr) {
        return false;
    }
    // The 1 makes SDL close `rw` even on failure. `file` must outlive this call, since `rw` reads
    // from its memory.
    SurfacePtr loaded(SDL_LoadBMP_RW(rw, 1));
    if (!loaded) {
        return false;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || argb->w <= 0 || argb->h <= 0) {
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    if (SDL_LockSurface(argb.get()) != 0) {
        out = Image{};
        return false;
    }
    const auto* rows = static_cast<const std::uint8_t*>(argb->pixels);
    // Copied row by row because the surface's pitch may exceed width * 4.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                    rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch),
                    static_cast<std::size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(argb.get());
    return true;
}

}  // namespace platform
