#pragma once

#include <cstdint>
#include <vector>

#include "assets/village/parts.hpp"

// Lays every part's faces out in light-map pictures: charts (connected faces that unfold without
// folding over themselves), sized by the part's texel size, packed in power-of-two pages with a
// gutter of kGutter texels between charts and to the border. Chart rectangles start and end on
// multiples of the gutter, so each 4 x 4 block of texels (one texel of the third mip level)
// belongs to one chart or to the gutter alone.
namespace assets::village {

inline constexpr int kChartPageSize = 1024;
// Texels kept clear between charts and at a picture's border.
inline constexpr int kGutter = 4;

struct LightLayout {
    std::vector<int> pageSizes;  // one per light-map picture
    // Per part, per face: the page its light map is on (the second coordinates are set in the
    // part's faces).
    std::vector<std::vector<std::uint32_t>> facePage;
    int chartCount = 0;
};

// Sets Face::uv1 of every face. Parts with an own page keep their coordinates and get a page each.
LightLayout layOutLightMaps(std::vector<Part>& parts);

// The charts of one part, in texel units with their corners from (0, 0): for tests and packing.
struct Chart {
    std::vector<std::uint32_t> faces;
    std::vector<std::array<Vec2, 3>> corners;  // per face, texel coordinates inside the chart
    int width = 0, height = 0;                 // rectangle, multiples of kGutter
};
std::vector<Chart> chartsOf(const Part& part);

// True when some texel centre lies inside two of the triangles (texel coordinates).
bool trianglesOverlap(const std::vector<std::array<Vec2, 3>>& triangles, int width, int height);

}  // namespace assets::village
