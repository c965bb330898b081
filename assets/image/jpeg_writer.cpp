/*
 * Encodes a canvas as JPEG in memory through libjpeg. encodeJpeg() flattens the pixels to RGB and
 * passes them to compress(), then copies the finished buffer into a vector. Errors inside libjpeg
 * jump back to compress(), which returns false, and the caller gets an empty vector.
 */
#include "assets/image/jpeg_writer.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace assets {
namespace {

// `manager` must stay the first member: libjpeg hands back a pointer to it, and onError() casts
// that to the whole struct.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void onError(j_common_ptr info) {
    // libjpeg's default handler calls exit(); we return to the encoder instead.
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise send to stderr.
void quiet(j_common_ptr, int) {}

// Kept free of C++ objects with destructors, since libjpeg leaves it through longjmp.
bool compress(const std::uint8_t* rgb, int width, int height, const JpegOptions& options, unsigned char** out,
              unsigned long* size) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.emit_message = quiet;
    // The handler and the jump target are set before jpeg_create_compress(), since that call can
    // already raise an error.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; the settings below then override
    // them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    // Builds Huffman tables for this picture, at the cost of an extra pass.
    info.optimize_coding = TRUE;
    if (options.fullChroma) {
        // The defaults sample luma at 2 x 2 against chroma's 1 x 1; equal factors keep colour at
        // full resolution.
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    // libjpeg advances next_scanline itself as rows are written.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const Canvas& canvas, const JpegOptions& options) {
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        return {};
    }
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(canvas.width()) * canvas.height() * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        // Over black: premultiply by alpha.
        const unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest. Opaque pixels pass unchanged, and 200 at alpha 128
            // gives 25727 / 255 = 100.
            rgb[j + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
    // A null buffer tells libjpeg to allocate and grow its own.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(rgb.data(), canvas.width(), canvas.height(), options, &buffer, &size);
    std::vector<std::uint8_t> out;
    if (ok && buffer != nullptr) {
        out.assign(buffer, buffer + size);
    }
    std::free(buffer);  // allocated by libjpeg's memory destination
    return out;
}

}  // namespace assets
