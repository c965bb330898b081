/*
 * Encodes a canvas as a PNG held in memory. The pixels are first converted to 8-bit RGBA, then
 * libpng compresses them row by row and hands its output to a callback that appends to the
 * caller's vector. Failure travels outwards as false from the libpng half and becomes an empty
 * vector at the public function.
 */
#include "assets/image/png_writer.hpp"

#include <csetjmp>

#include <png.h>

namespace assets {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Free of C++ objects with destructors, since libpng leaves it through longjmp.
bool writePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call jumps back here with a nonzero value, so this one branch
    // releases both structs for each kind of failure.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Widening y first keeps the byte offset in size_t; at width 100, row 3 starts at byte
        // 1200.
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        return {};
    }
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    std::vector<std::uint8_t> out;
    if (!writePng(rgba.data(), canvas.width(), canvas.height(), &out)) {
        return {};
    }
    return out;
}

}  // namespace assets
