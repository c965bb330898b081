#pragma once

#include <vector>

#include "assets/image/canvas.hpp"
#include "assets/village/charts.hpp"
#include "assets/village/lights.hpp"
#include "assets/village/parts.hpp"

// Bakes the light maps: moonlight from the scene's light direction with soft shadows, sky light
// with ambient occlusion, and the warm lights, cast against the whole village. Every texel is
// worked out from its own inputs alone, with no library transcendental in the way, so the
// pictures are the same bytes for any thread count and on any machine.
namespace assets::village {

struct BakeSettings {
    int threads = 1;
    int skyRays = 12;
    int moonRays = 4;
    int lightRays = 2;
};

std::vector<Canvas> bakeLightMaps(const std::vector<Part>& parts, const LightLayout& layout,
                                  const std::vector<PointLight>& lights, const BakeSettings& settings);

// Fills texels no face covers from their covered neighbours, `passes` texels deep, then the rest
// with the mean of the covered ones, so filtering and mip levels never pull in black.
void dilate(std::vector<models::Vec3>& texels, std::vector<std::uint8_t>& covered, int width, int height,
            int passes);

}  // namespace assets::village
