#pragma once

#include "assets/effects/texel_picture.hpp"

namespace assets::effects {

// Texture/eyes/eye02.tga .. eye06.tga: a pair of glowing yellow-green eyes with slit pupils, 128 x 64,
// `openness` 1 wide open down to 0 shut (nothing to see). They are cut out by an alpha test at 5
// with blending off, so the alpha is 0 everywhere outside the eyes and the eyes' colour runs on
// into the transparent texels, so that filtering never pulls a dark fringe in. Painted left-right
// symmetric: the pairs are seen from behind as often as from the front.
TexelPicture paintEyePair(float openness);

// Texture/Eye.tga: the glow in a flaming skull's eye socket, alpha-blended: a hot point with a soft
// falloff to fully transparent.
TexelPicture paintSkullEyeGlow();

}  // namespace assets::effects
