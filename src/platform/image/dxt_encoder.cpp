/*
 * Compresses an RGBA picture block by block: each 4 x 4 group of pixels is gathered into a scratch
 * buffer, then stb_dxt writes it to its slot in an output sized beforehand. The kind decides the
 * slot size and how alpha is stored. An empty picture gives an empty result.
 */
#include "platform/image/dxt_encoder.hpp"

#include <algorithm>

#include <stb_dxt.h>

namespace image {

std::vector<std::uint8_t> encodeDxt(const Image& picture, DxtKind kind) {
    std::vector<std::uint8_t> out;
    if (picture.empty()) {
        return out;
    }
    // Rounded up so that a partial block still counts: a width of 5 needs 2 blocks.
    const std::uint32_t bw = (picture.width + 3) / 4;
    const std::uint32_t bh = (picture.height + 3) / 4;
    const std::size_t blockSize = kind == DxtKind::Dxt1 ? 8 : 16;
    out.resize(std::size_t{bw} * bh * blockSize);
    std::uint8_t block[64];
    for (std::uint32_t by = 0; by < bh; ++by) {
        for (std::uint32_t bx = 0; bx < bw; ++bx) {
            for (std::uint32_t y = 0; y < 4; ++y) {
                for (std::uint32_t x = 0; x < 4; ++x) {
                    // With a width of 5, columns 4 to 7 of the second block all read column 4.
                    const std::uint32_t px = std::min(bx * 4 + x, picture.width - 1);
                    const std::uint32_t py = std::min(by * 4 + y, picture.height - 1);
                    const std::uint8_t* p = picture.pixel(px, py);
                    std::uint8_t* q = &block[(y * 4 + x) * 4];
                    q[0] = p[0];
                    q[1] = p[1];
                    q[2] = p[2];
                    q[3] = p[3];
                }
            }
            std::uint8_t* dest = &out[(std::size_t{by} * bw + bx) * blockSize];
            switch (kind) {
                case DxtKind::Dxt1:
                    // The third argument asks for an alpha block: 0 writes 8 bytes of colour, 1
                    // writes 8 bytes of alpha before them.
                    stb_compress_dxt_block(dest, block, 0, STB_DXT_HIGHQUAL);
                    break;
                case DxtKind::Dxt5:
                    stb_compress_dxt_block(dest, block, 1, STB_DXT_HIGHQUAL);
                    break;
                case DxtKind::Dxt3: {
                    // Explicit 4-bit alpha first, then a colour block.
                    for (int i = 0; i < 8; ++i) {
                        // Scales 0..255 to 0..15 with rounding: 128 becomes 2047 / 255 = 8. The
                        // even pixel takes the low four bits.
                        const auto a0 = static_cast<std::uint8_t>((block[(2 * i) * 4 + 3] * 15 + 127) / 255);
                        const auto a1 =
                            static_cast<std::uint8_t>((block[(2 * i + 1) * 4 + 3] * 15 + 127) / 255);
                        dest[i] = static_cast<std::uint8_t>(a0 | (a1 << 4));
                    }
                    stb_compress_dxt_block(dest + 8, block, 0, STB_DXT_HIGHQUAL);
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace image
