#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/village/parts.hpp"

namespace assets::village {

// One picture of the village: its name in the archive's texture folder, as the materials name it,
// and its bytes.
struct SurfacePicture {
    std::string name;  // "EnvGrass.jpg"; a name ending in 'a' (.tga) is drawn with alpha
    int size = 0;
    std::vector<std::uint8_t> bytes;
};

// The picture of a surface, painted and encoded.
SurfacePicture surfacePicture(Surface s);
// Its name only, without painting it.
std::string surfaceName(Surface s);

}  // namespace assets::village
