/*
 * Decodes JPEG and BMP images from memory into plain pixel arrays and reads whole files into byte
 * vectors. Failure shows in the result and not as an exception: a width of 0 for pictures, an
 * empty vector for files. The stb_image implementation is compiled here too, limited to TGA from
 * memory; other sources include its header without the implementation macro, since a second copy
 * would clash at link time.
 */
#include "image_checks.hpp"

#include <SDL.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#include <stb_image.h>

namespace asset_checks {
namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, and onError
// casts that to the whole Trap.
struct Trap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default ends the process, so this jumps
// back into decompress.
void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Trap*>(info->err)->jump, 1);
}

bool decompress(const std::vector<std::uint8_t>& bytes, Decoded* out) {
    jpeg_decompress_struct info;
    Trap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->channels = 3;
    out->progressive = info.progressive_mode != 0;
    out->pixels.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    // libjpeg advances output_scanline with each row read, which moves the row pointer and ends
    // the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->pixels.data() + static_cast<std::size_t>(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Decoded decodeJpeg(const std::vector<std::uint8_t>& bytes) {
    Decoded out;
    // After an error `out` may already hold a size and some rows, so a fresh Decoded is returned
    // instead.
    if (bytes.empty() || !decompress(bytes, &out)) {
        return {};
    }
    return out;
}

BmpInfo decodeBmp(const std::vector<std::uint8_t>& bytes) {
    BmpInfo info;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the stream, also when loading fails.
    SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
    if (surface == nullptr) {
        return info;
    }
    // Read before the conversion, whose result has 32 bits and alpha whatever the file had.
    info.bitsPerPixel = surface->format->BitsPerPixel;
    info.hasAlpha = surface->format->Amask != 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return info;
    }
    info.image.width = rgba->w;
    info.image.height = rgba->h;
    info.image.channels = 4;
    info.image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        // Copied row by row because pitch may be larger than width * 4.
        std::copy(row, row + rgba->w * 4,
                  info.image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return info;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace asset_checks
