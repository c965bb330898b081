/*
 * Translates device pixel formats into the internal format, upload format and type that GL needs,
 * and says which formats may serve as colour or depth targets. These are fixed tables that make no
 * GL calls, so a listed format may still be refused by a driver.
 */
#include "platform/gfx/gl/gl_formats.hpp"

namespace gfx::gl {

bool glFormatOf(Format f, GlFormat& out) {
    // Cleared first, so an unknown format leaves zeros and not the caller's earlier entry.
    out = GlFormat{};
    switch (f) {
        case Format::A8R8G8B8:
            // The reversed type puts the first component, blue, in the lowest byte and alpha in
            // the highest, so the dword 0x80FF0000 uploads as red with alpha 0x80.
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
            return true;
        case Format::X8R8G8B8:
            // The unused byte is never read: the texture has no alpha and samples opaque.
            out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
            return true;
        case Format::R8G8B8:
            out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
            return true;
        case Format::R5G6B5:
            // Without the reversed order the first component takes the top bits, so 0xF800 is pure
            // red.
            out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
            return true;
        case Format::A1R5G5B5:
            // Blue sits in bits 0 to 4 and alpha in bit 15; 0xFC00 is opaque red.
            out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
            return true;
        case Format::X1R5G5B5:
            out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
            return true;
        case Format::A4R4G4B4:
            out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
            return true;
        case Format::A8:
            // Stored in the red channel, so a shader sees the value in r unless the texture
            // swizzles it into alpha.
            out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
            return true;
        case Format::Dxt1:
            // Compressed uploads take no pixel format or type, hence the zeros.
            out = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
            return true;
        case Format::Dxt3:
            out = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
            return true;
        case Format::Dxt5:
            out = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
            return true;
        case Format::D16:
        case Format::D16Lockable:
            out = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, true, false};
            return true;
        case Format::D24X8:
            out = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false, true, false};
            return true;
        case Format::D24S8:
            // Depth fills the upper 24 bits and stencil the low 8.
            out = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false, true, true};
            return true;
        case Format::D32:
            out = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false, true, false};
            return true;
        default:
            return false;
    }
}

// Narrower than glFormatOf: A4R4G4B4, A8 and the compressed formats have a GL layout but are not
// accepted as targets.
bool isColourTargetFormat(Format f) {
    switch (f) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::R8G8B8:
        case Format::R5G6B5:
        case Format::A1R5G5B5:
        case Format::X1R5G5B5:
            return true;
        default:
            return false;
    }
}

bool isDepthTargetFormat(Format f) {
    switch (f) {
        case Format::D16:
        case Format::D16Lockable:
        case Format::D24X8:
        case Format::D24S8:
        case Format::D32:
            return true;
        default:
            return false;
    }
}

}  // namespace gfx::gl
