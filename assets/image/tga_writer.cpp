#include "assets/image/tga_writer.hpp"

#include <string_view>
#include <utility>

#include "platform/byte_io.hpp"

namespace assets {

std::vector<std::uint8_t> encodeTga32(const Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    platform::ByteWriter header;
    header.u8(0);                                   // no image id
    header.u8(0);                                   // no colour map
    header.u8(2);                                   // uncompressed true colour
    header.raw(std::string_view("\0\0\0\0\0", 5));  // no colour map: its five bytes stay zero
    header.u16(0);                                  // origin
    header.u16(0);
    header.u16(static_cast<std::uint16_t>(canvas.width()));
    header.u16(static_cast<std::uint16_t>(canvas.height()));
    header.u8(32);
    header.u8(0x28);  // 8 alpha bits, top-left origin
    std::vector<std::uint8_t> out = std::move(header.bytes());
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
