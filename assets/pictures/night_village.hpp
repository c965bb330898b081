#pragma once

#include <cstdint>

#include "assets/image/canvas.hpp"
#include "assets/pictures/night_sky.hpp"

namespace assets {

// Where things stand in a still of the village at night. Positions are fractions of the
// picture's width (x) and height (y); sizes are fractions of its height.
struct VillageLayout {
    NightSky sky;
    float hutX = 0.3f;        // middle of the hut's walls
    float hutBase = 0.72f;    // ground line under the hut
    float hutHeight = 0.42f;  // ground to roof tip
    Vec2 pumpkin{0.72f, 0.86f};
    float pumpkinRadius = 0.075f;
    float roadBottomX = 0.56f;  // middle of the road where it leaves the picture
    float roadBottomWidth = 0.4f;
    float fog = 1.0f;
    int graves = 3;
    bool deadTree = true;
    float treeX = 0.93f;
    bool eyes = true;  // a pair of eyes glinting in the bushes
    std::uint32_t seed = 7;
};

// Paints the whole still onto `canvas` (opaque). Draw it `layout.sky.pixel` times larger than
// wanted and shrink it with `downsample` for clean edges; paintVillageStill does both.
void paintNightVillage(Canvas& canvas, const VillageLayout& layout);

// The still at `width` x `height`, painted `supersample` times larger and shrunk.
Canvas paintVillageStill(int width, int height, VillageLayout layout, int supersample = 4);

}  // namespace assets
