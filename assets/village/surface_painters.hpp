#pragma once

#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/texture_kit.hpp"

namespace assets::village {

// The opaque surfaces' pictures, `size` square, repeating seamlessly.
Canvas paintSurface(Surface s, int size);

// Foliage pictures with their alpha kept apart (see encodeTgaWithAlpha).
struct CutOut {
    Canvas colour;
    std::vector<float> alpha;
};
CutOut paintCutOut(Surface s, int size);

// A repeatable value in 0..1 for a lattice cell (which board, which stone).
float lattice01(int x, int y);

}  // namespace assets::village
