#pragma once

#include "assets/image/canvas.hpp"

namespace assets::village {

// The sides of the sky box: hills and forest in a moonlit mist above the middle row, dark fogged
// ground below it; it repeats seamlessly left to right and holds nothing that may not be seen
// four times.
Canvas paintHorizon(int width, int height);

// The top (and bottom) of the sky box: stars, thin clouds and the moon with its halo where the
// moonlight comes from; plain night blue at the edges, where it meets the sides.
Canvas paintSkyDome(int size);

// The moon object's own picture: a cratered grey.
Canvas paintMoonSurface(int size);

// The row (v, 0 at the top) where the painted hills of the sides begin in column u: the sky is
// above it.
float skylineRow(float u);

// The colour both pictures share where they meet.
Rgba skyEdgeColour();

// Where the moon sits on the sky picture (u, v), and its radius as a share of the picture.
inline constexpr float kMoonU = 0.47f;
inline constexpr float kMoonV = 0.18f;
inline constexpr float kMoonRadius = 0.013f;

}  // namespace assets::village
