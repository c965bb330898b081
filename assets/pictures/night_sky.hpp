#pragma once

#include <cstdint>

#include "assets/image/canvas.hpp"
#include "assets/image/geometry.hpp"

namespace assets {

struct NightSky {
    float horizon = 0.7f;      // y, as a fraction of the height, where the sky ends
    Vec2 moon{0.78f, 0.2f};    // centre, fractions of width and height
    float moonRadius = 0.09f;  // fraction of the height
    float starDensity = 1.6f;  // 1: about one star per 900 final pixels of sky
    float pixel = 1.0f;        // canvas pixels per final pixel (the supersampling factor)
    std::uint32_t seed = 1;
};

// Black-blue gradient, stars thinning toward the horizon, a cratered moon with its halo and a few
// moonlit wisps of cloud. Covers the whole canvas; the land is painted over it.
void paintNightSky(Canvas& canvas, const NightSky& sky);

// Just the moon and its halo (for emblems): `radius` in canvas pixels.
void paintMoon(Canvas& canvas, Vec2 centre, float radius, std::uint32_t seed);

}  // namespace assets
