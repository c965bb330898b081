#pragma once

#include "assets/image/canvas.hpp"
#include "assets/image/geometry.hpp"

namespace assets {

// Adds light that fades from `intensity` at `centre` to nothing at `radius`, smoothly (a halo
// round a lamp, a moon or a carved face).
void addGlow(Canvas& canvas, Vec2 centre, float radius, const Rgba& colour, float intensity);
// The same with an elliptical reach.
void addGlow(Canvas& canvas, Vec2 centre, float rx, float ry, const Rgba& colour, float intensity);

// Separable Gaussian blur of all four channels; edges repeat the border pixel.
Canvas blurred(const Canvas& source, float sigma);

// Adds `strength` times a blur of `source` onto `target` (same size): bloom round bright parts.
void addBloom(Canvas& target, const Canvas& source, float sigma, float strength);

}  // namespace assets
