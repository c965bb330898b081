#pragma once

#include "assets/image/canvas.hpp"

namespace assets {

// The title plate shown at the bottom right while the scene loads: "Gravemoor" in glowing
// pumpkin orange over "Loading...", on a dark translucent plate. 256 x 128 with alpha.
constexpr int kTitlePlateWidth = 256;
constexpr int kTitlePlateHeight = 128;
Canvas paintTitlePlate();

// A 1 x 1 fully transparent picture (the plain corner cells).
Canvas paintClearCell();

// The loading-screen background: the village under a big moon, 512 x 512, painted for a wide
// screen so that stretched across one the moon stays round.
constexpr int kLoadingBackgroundSize = 512;
Canvas paintLoadingBackground();

}  // namespace assets
