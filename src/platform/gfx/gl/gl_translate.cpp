/*
 * Looks up the GL equivalent of Direct3D state values, without calling GL or holding state, so it
 * needs no current context. The functions that return an enum answer for any input through their
 * default case, which also serves some ordinary values. primitiveMode is the one that can refuse,
 * and its caller must check the result.
 */
#include "platform/gfx/gl/gl_translate.hpp"

namespace gfx::gl {

GLenum blendFactor(std::uint32_t b) {
    switch (b) {
        case Blend::Zero:
            return GL_ZERO;
        case Blend::One:
            return GL_ONE;
        case Blend::SrcColor:
            return GL_SRC_COLOR;
        case Blend::InvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha:
            return GL_DST_ALPHA;
        case Blend::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor:
            return GL_DST_COLOR;
        case Blend::InvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

// The always-pass function has no case of its own and reaches GL_ALWAYS through the default.
GLenum compareFunction(std::uint32_t c) {
    switch (c) {
        case Cmp::Never:
            return GL_NEVER;
        case Cmp::Less:
            return GL_LESS;
        case Cmp::Equal:
            return GL_EQUAL;
        case Cmp::LessEqual:
            return GL_LEQUAL;
        case Cmp::Greater:
            return GL_GREATER;
        case Cmp::NotEqual:
            return GL_NOTEQUAL;
        case Cmp::GreaterEqual:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// The numbers are Direct3D's stencil operations; keep, which is 1, takes the default. Operations 4
// and 5 saturate while 7 and 8 wrap: an 8-bit stencil of 255 stays 255 under 4 and becomes 0 under
// 7.
GLenum stencilOperation(std::uint32_t op) {
    switch (op) {
        case 2:
            return GL_ZERO;
        case 3:
            return GL_REPLACE;
        case 4:
            return GL_INCR;
        case 5:
            return GL_DECR;
        case 6:
            return GL_INVERT;
        case 7:
            return GL_INCR_WRAP;
        case 8:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

// Subtract is source minus destination and RevSubtract is destination minus source. GL ignores the
// blend factors for Min and Max.
GLenum blendEquation(std::uint32_t op) {
    switch (op) {
        case BlendOp::Subtract:
            return GL_FUNC_SUBTRACT;
        case BlendOp::RevSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min:
            return GL_MIN;
        case BlendOp::Max:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// The result is a GLint because GL's integer parameter setters take one. Clamp maps to the edge
// mode, which never blends in the border colour.
GLint addressMode(std::uint32_t a) {
    switch (a) {
        case TextureAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border:
            return GL_CLAMP_TO_BORDER;
        case TextureAddress::MirrorOnce:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// GL packs both filters into one enum: the first half samples within a level, the second chooses
// between levels. Linear with a Point mip filter gives GL_LINEAR_MIPMAP_NEAREST, bilinear sampling
// in the nearest level. With no mip filter only the base level is read, so GL does not demand a
// full mip chain.
GLint minFilter(std::uint32_t minF, std::uint32_t mip) {
    const bool linear = minF == TextureFilter::Linear || minF == TextureFilter::Anisotropic;
    if (mip == TextureFilter::Point) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    if (mip == TextureFilter::Linear || mip == TextureFilter::Anisotropic) {
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

// On false, mode is left as the caller had it. The return after the switch catches numbers cast to
// the enum from outside its range.
bool primitiveMode(PrimitiveType type, GLenum& mode) {
    switch (type) {
        case PrimitiveType::PointList:
            mode = GL_POINTS;
            return true;
        case PrimitiveType::LineList:
            mode = GL_LINES;
            return true;
        case PrimitiveType::LineStrip:
            mode = GL_LINE_STRIP;
            return true;
        case PrimitiveType::TriangleList:
            mode = GL_TRIANGLES;
            return true;
        case PrimitiveType::TriangleStrip:
            mode = GL_TRIANGLE_STRIP;
            return true;
        case PrimitiveType::TriangleFan:
            mode = GL_TRIANGLE_FAN;
            return true;
    }
    return false;
}

// For example 0x80FF4000 becomes red 1.0, green 0.251, blue 0.0 and alpha 0.502: alpha sits in the
// top byte but goes out last.
void putArgb(float (&out)[4], std::uint32_t argb) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace gfx::gl
