#pragma once

#include "assets/image/canvas.hpp"

namespace assets {

constexpr int kWindowIconSize = 48;

// The window icon: a carved pumpkin on a transparent ground, 48 x 48.
Canvas paintWindowIcon();

}  // namespace assets
