#pragma once

#include "platform/byte_io.hpp"

namespace model {
using platform::ByteReader;
}  // namespace model
