#pragma once

#include "assets/image/canvas.hpp"
#include "assets/image/geometry.hpp"

namespace assets {

// A carved pumpkin lit from inside: ribbed orange body, curled stem, triangle eyes and a jagged
// grin glowing yellow. `centre` is the middle of the body, `radius` half its width, in canvas
// pixels. `glow` scales the light round the face and on the ground (0 for none).
void paintPumpkin(Canvas& canvas, Vec2 centre, float radius, float glow = 1.0f);

}  // namespace assets
