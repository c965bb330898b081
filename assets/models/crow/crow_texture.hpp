#pragma once

#include "assets/image/canvas.hpp"

namespace assets::models {

// The crow's one picture, crow_atlas::kSize square, laid out as crow_atlas.hpp says: glossy
// blue-black feathers, the beak, eyes and scaly feet. Opaque parts have alpha 255; only outside
// the vanes of the flight and tail feathers does it fall, through a soft edge, to 0.
assets::Canvas crowTexture();

}  // namespace assets::models
