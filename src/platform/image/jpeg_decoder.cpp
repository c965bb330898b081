#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/image/decode.hpp"

namespace image {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg reports fatal errors through this callback, which must not return.
[[noreturn]] void onFatalError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr) {}

// Data that ends early is a broken picture, not one to pad with grey: stop at once.
void onEmit(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        std::longjmp(manager->jump, 1);
    }
}

// Everything libjpeg may jump out of sits here, with no C++ object alive in this frame that needs
// its destructor: the jump only skips libjpeg's own C frames.
bool decodeInto(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgb,
                std::uint32_t& width, std::uint32_t& height) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = onMessage;
    errors.base.emit_message = onEmit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxDimension ||
        info.image_height > kMaxDimension ||
        std::uint64_t{info.image_width} * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    rgb.resize(std::size_t{width} * height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + std::size_t{info.output_scanline} * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* bytes, std::size_t size, Image& out) {
    out = Image{};
    if (bytes == nullptr || size < 4) {
        return false;
    }
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!decodeInto(bytes, size, pixels, width, height)) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = false;
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace image
