#pragma once

#include "assets/image/canvas.hpp"

namespace assets {

// The studio's emblem for the About box: a gold "V" under a crescent moon in a ringed night
// medallion, on a deep blue tile. Opaque.
constexpr int kStudioEmblemWidth = 74;
constexpr int kStudioEmblemHeight = 75;

Canvas paintStudioEmblem();

}  // namespace assets
