#pragma once

#include <vector>

#include "assets/village/parts.hpp"

// The forest edge round the eye ring: dense dark trunks and undergrowth just behind the ring, so
// the eyes hang in front of a wall of forest wherever they open, a low haze and a few low bushes
// before it that leave the ring open to the cameras inside, and mist cards between the trunks.
namespace assets::village {

std::vector<Part> forestEdgeParts();

}  // namespace assets::village
