#pragma once

#include "platform/byte_io.hpp"

namespace assets::models {
using platform::ByteWriter;
}  // namespace assets::models
