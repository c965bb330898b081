#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/types.hpp"

namespace gfx::gl {

// How a device format is stored and uploaded in OpenGL. Pixel bytes keep Direct3D's layout (an
// A8R8G8B8 pixel is the little-endian dword 0xAARRGGBB), which the upload format and type describe.
struct GlFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
};

// False for formats this backend does not offer.
bool glFormatOf(Format f, GlFormat& out);

// The colour formats a back buffer or render target may have, and the depth formats.
bool isColourTargetFormat(Format f);
bool isDepthTargetFormat(Format f);

}  // namespace gfx::gl
