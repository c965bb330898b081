#pragma once

#include "assets/effects/texel_picture.hpp"

namespace assets::effects {

// Texture/particle.jpg: one tongue of a flaming skull's fire, an orange-yellow heart fading to
// black (which adds nothing) well inside the square.
TexelPicture paintFlame();

// Texture/FLARE_<colour>.jpg: a bright star-like spark, a white-hot point with rays and a glow of
// `colour` on black.
TexelPicture paintFlare(const Rgba& colour, std::uint32_t seed);

}  // namespace assets::effects
