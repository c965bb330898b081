#pragma once

#include <cstdint>
#include <vector>

#include "assets/models/authoring_math.hpp"

// A small ray caster for baking light: a bounding-volume tree over triangles, answering how much
// light gets through along a segment. Thin foliage lets part of the light pass.
namespace assets::village {

using models::Vec3;

struct Triangle {
    Vec3 a, b, c;
    float opacity = 1.0f;  // 1 blocks; foliage cards pass the rest
    std::uint32_t layer = 0;
};

class RayCaster {
  public:
    explicit RayCaster(std::vector<Triangle> triangles);

    // The share of light (0..1) that travels from `origin` along the unit `direction` for
    // `distance` units without being stopped.
    // Triangles of layer `ignored` let everything through.
    float transmission(Vec3 origin, Vec3 direction, float distance, std::uint32_t ignored = ~0u) const;

    std::size_t triangleCount() const { return triangles_.size(); }

  private:
    struct Node {
        Vec3 lo, hi;
        std::uint32_t first = 0;  // leaf: first triangle; inner: right child (left is next)
        std::uint32_t count = 0;  // leaf: triangle count; inner: 0
    };
    std::uint32_t build(std::uint32_t first, std::uint32_t count, std::vector<Vec3>& centres);

    std::vector<Triangle> triangles_;
    std::vector<Node> nodes_;
};

}  // namespace assets::village
