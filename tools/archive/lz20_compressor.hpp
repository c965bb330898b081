#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lz20_blocks.hpp"

namespace packer {

// compress20 that also hands back the commands it coded, in order, and the number of tables it
// wrote (for statistics and for checking which codes a stream uses).
struct CompressionTrace {
    std::vector<LzCommand> commands;
    unsigned tables = 0;
};

std::vector<std::uint8_t> compress20(std::span<const std::uint8_t> data, CompressionTrace* trace);

}  // namespace packer
