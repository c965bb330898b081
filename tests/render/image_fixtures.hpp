/*
 * Builds small picture files in memory from raw pixels, so image loading can be tested without
 * files on disk. One function writes the TGA bytes by hand and the other runs libjpeg's
 * compressor; both return the finished file as a byte vector.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "platform/byte_io.hpp"

namespace fixtures {

// An uncompressed 32-bit TGA, rows top first (descriptor bit 5), pixels given as R, G, B, A.
inline std::vector<std::uint8_t> tga32(std::uint16_t w, std::uint16_t h,
                                       const std::vector<std::uint8_t>& rgba) {
    // Twelve bytes precede the width; with the two sizes, the depth and the descriptor the header
    // comes to 18 bytes.
    std::vector<std::uint8_t> out(12, 0);
    out[2] = 2;  // uncompressed true colour
    platform::appendU16(out, w);
    platform::appendU16(out, h);
    out.push_back(32);
    out.push_back(0x28);  // top-left origin, 8 alpha bits
    // TGA stores blue first, so red and blue change places. An incomplete pixel at the end is
    // dropped, and the count is not compared with w x h.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        out.push_back(rgba[i + 2]);
        out.push_back(rgba[i + 1]);
        out.push_back(rgba[i]);
        out.push_back(rgba[i + 3]);
    }
    return out;
}

// A baseline JPEG of RGB pixels at quality 95.
inline std::vector<std::uint8_t> jpeg(int w, int h, const std::vector<std::uint8_t>& rgb) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer and zero size make libjpeg allocate the memory itself, which leaves freeing it
    // to the caller.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first, and the quality
    // call must come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are tightly packed, 3 bytes a pixel, so rgb must hold w x h x 3 bytes. The cast is
        // needed because the interface takes non-const rows, though compression just reads them.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(info.next_scanline) * w * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final once compression has finished, and the bytes are copied before
    // the memory is freed.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace fixtures
