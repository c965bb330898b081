#include "assets/image/tga_writer.hpp"

namespace assets {

std::vector<std::uint8_t> encodeTga32(const Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<std::uint8_t>(canvas.width());
    out[13] = static_cast<std::uint8_t>(canvas.width() >> 8);
    out[14] = static_cast<std::uint8_t>(canvas.height());
    out[15] = static_cast<std::uint8_t>(canvas.height() >> 8);
    out[16] = 32;
    out[17] = 0x28;  // 8 alpha bits, top-left origin
    out.reserve(out.size() + rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.push_back(rgba[i + 2]);
        out.push_back(rgba[i + 1]);
        out.push_back(rgba[i]);
        out.push_back(rgba[i + 3]);
    }
    return out;
}

}  // namespace assets
