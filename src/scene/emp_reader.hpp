#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scene/emp_format.hpp"

namespace scene::emp {

// Parses a whole map file. Counts and names beyond the capacities, fewer bytes than the counts
// need, or a number that is not finite refuse the file whole: false, `out` emptied and `error`
// saying why. An object may still name a slot or a track that does not exist; the map checks
// those where it uses them.
bool readEmp(std::span<const std::uint8_t> bytes, Map& out, std::string& error);

}  // namespace scene::emp
