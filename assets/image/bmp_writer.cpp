/*
 * Encodes a canvas as a Windows bitmap, either 24-bit with alpha multiplied into the colour or
 * 32-bit with alpha kept. Both encoders write the shared headers first, then the pixels from the
 * bottom row up in blue, green, red order. The 32-bit form must complete its longer header between
 * those two steps.
 */
#include "assets/image/bmp_writer.hpp"

#include "platform/byte_io.hpp"

namespace assets {
namespace {

using platform::appendU16;
using platform::appendU32;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dpi

// Writes the 14-byte file header and the first 40 bytes of the info header, which both formats
// share. With a larger infoSize the caller must append the remaining bytes before any pixel,
// because the pixel offset written here already counts them: 54 for 24-bit, 122 for 32-bit.
void putHeaders(std::vector<std::uint8_t>& out, const Canvas& canvas, std::uint32_t infoSize,
                std::uint32_t bits, std::uint32_t imageSize) {
    out.push_back('B');
    out.push_back('M');
    appendU32(out, kFileHeaderSize + infoSize + imageSize);
    appendU32(out, 0);
    appendU32(out, kFileHeaderSize + infoSize);
    appendU32(out, infoSize);
    appendU32(out, static_cast<std::uint32_t>(canvas.width()));
    appendU32(out, static_cast<std::uint32_t>(canvas.height()));  // positive: bottom-up
    appendU16(out, 1);
    appendU16(out, bits);
    appendU32(out, bits == 32 ? kBiBitfields : kBiRgb);
    appendU32(out, imageSize);
    appendU32(out, kPixelsPerMetre);
    appendU32(out, kPixelsPerMetre);
    appendU32(out, 0);
    appendU32(out, 0);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(const Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(canvas.width()) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(canvas.height());
    std::vector<std::uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    putHeaders(out, canvas, kInfoHeaderSize, 24, imageSize);
    for (int y = canvas.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * canvas.width() + x) * 4];
            const unsigned a = p[3];
            // Multiplying by alpha amounts to laying the picture over black. Adding 127 rounds to
            // nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
            out.push_back(static_cast<std::uint8_t>((p[2] * a + 127) / 255));
            out.push_back(static_cast<std::uint8_t>((p[1] * a + 127) / 255));
            out.push_back(static_cast<std::uint8_t>((p[0] * a + 127) / 255));
        }
        // Fills the row up to its stride with zeros; without them each later row would start at
        // the wrong byte.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

std::vector<std::uint8_t> encodeBmp32(const Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = toRgba8(canvas);
    // Four bytes per pixel already meet the row alignment, so no padding is needed.
    const std::uint32_t imageSize = static_cast<std::uint32_t>(canvas.width()) * 4 * canvas.height();
    std::vector<std::uint8_t> out;
    out.reserve(kFileHeaderSize + kV4HeaderSize + imageSize);
    putHeaders(out, canvas, kV4HeaderSize, 32, imageSize);
    // Values are stored low byte first, so these masks match pixel bytes in the order blue, green,
    // red, alpha.
    appendU32(out, 0x00FF0000);           // red mask
    appendU32(out, 0x0000FF00);           // green
    appendU32(out, 0x000000FF);           // blue
    appendU32(out, 0xFF000000);           // alpha
    appendU32(out, 0x73524742);           // 'sRGB' colour space
    // Completes the 108-byte header: 40 shared bytes, 20 for masks and colour space, and these 48.
    out.resize(out.size() + 36 + 12, 0);  // end points and gamma: unused with sRGB
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * canvas.width() + x) * 4];
            // Colour is written without multiplying by alpha, since alpha has its own byte here.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    return out;
}

}  // namespace assets
