#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window_system.hpp"

namespace platform {

// Decodes a Windows bitmap: a .bmp file, or a bitmap resource, which lacks the file header.
// False (and an empty image) for anything SDL's reader does not take.
bool decodeBitmap(const std::uint8_t* data, std::size_t size, Image& out);

}  // namespace platform
