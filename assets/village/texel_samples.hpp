#pragma once

#include <cstdint>
#include <vector>

#include "assets/village/charts.hpp"
#include "assets/village/parts.hpp"

// Which surface point each light-map texel stands for.
namespace assets::village {

struct TexelSample {
    std::int32_t part = -1;  // -1: no face near this texel
    std::uint32_t face = 0;
    float b1 = 0, b2 = 0;    // barycentric weights of the face's second and third corners
    float distance = 1e30f;  // texels from the face (0 inside it)
};

struct SurfacePoint {
    std::uint32_t part = 0, face = 0;
    Vec3 position, normal;
};

// The faces' smooth normals (faces that meet and share smoothing bits share a normal), kept per
// face corner for turning texels into surface points.
class SurfaceIndex {
  public:
    explicit SurfaceIndex(const std::vector<Part>& parts);

    // For each texel of `page` (rows top first): the face whose centre it lies in, else the
    // nearest face within two texels, so the chart's rim texels carry its own light.
    std::vector<TexelSample> texelSamples(const LightLayout& layout, std::uint32_t page, int size) const;
    SurfacePoint surfacePoint(const TexelSample& s) const;

  private:
    const std::vector<Part>& parts_;
    std::vector<std::vector<std::array<Vec3, 3>>> normals_;
};

}  // namespace assets::village
