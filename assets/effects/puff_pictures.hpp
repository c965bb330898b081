#pragma once

#include "assets/effects/texel_picture.hpp"

namespace assets::effects {

// Texture/Smoke.tga: a billowing, round-edged puff of moonlit grey-blue smoke. The effects add
// light, so the colour is kept dim; the soft falloff lives in the alpha, which reaches 0 well
// inside the square's edge.
TexelPicture paintSmokePuff();

// Texture/Fog.tga: a faint blue-grey bank of mist, softer and plainer than the smoke. Fog banks are
// huge and overlap by the dozen, so its colour is dimmer still.
TexelPicture paintFogBank();

}  // namespace assets::effects
