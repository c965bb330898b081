#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/types.hpp"

// Direct3D's state values in OpenGL's terms. A value Direct3D does not define gives the
// nearest harmless answer (blending by one, always passing, keeping the stencil, repeating).
namespace gfx::gl {

GLenum blendFactor(std::uint32_t blend);
GLenum compareFunction(std::uint32_t cmp);
GLenum stencilOperation(std::uint32_t op);
GLenum blendEquation(std::uint32_t op);
GLint addressMode(std::uint32_t address);
// The minifying filter for a MINFILTER and MIPFILTER pair.
GLint minFilter(std::uint32_t minF, std::uint32_t mip);
// False for a primitive type GL cannot draw.
bool primitiveMode(PrimitiveType type, GLenum& mode);
// A packed 0xAARRGGBB colour as GL's red, green, blue, alpha.
void putArgb(float (&out)[4], std::uint32_t argb);

}  // namespace gfx::gl
