#pragma once

#include "assets/effects/texel_picture.hpp"

namespace assets::effects {

// Texture/Smoke.tga: a billowing, round-edged puff of moonlit grey-blue smoke. The effects add
// light, so the colour is kept dim; the soft falloff lives in the alpha, which reaches 0 well
// inside the square's edge.
TexelPicture paintSmokePuff();

// Texture/Fog.tga: a blue-grey bank of mist, softer and plainer than the smoke. Drawn at no more
// than about half brightness, which the additive pass squares, a bank adds a fifth of the picture's
// light at most: pale here, it reaches the screen as a faint haze.
TexelPicture paintFogBank();

}  // namespace assets::effects
