#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "math/vector.hpp"

namespace scene_data_test {

using math::Vector3;

struct Triangle {
    Vector3 a, b, c;
};

// Triangles in world space, binned on a grid over x and z, for the two questions the shot
// checks ask: how close is the nearest triangle, and what lies straight below a point.
class TriangleField {
  public:
    void add(const Triangle& t);
    bool empty() const { return triangles_.empty(); }
    std::size_t size() const { return triangles_.size(); }

    // The distance to the nearest triangle, or `limit` when none is nearer.
    float distance(const Vector3& p, float limit) const;
    // The highest surface below p that faces up; none when there is no such surface.
    struct Hit {
        float y = 0.0f;
        bool facesUp = false;
    };
    std::optional<Hit> below(const Vector3& p) const;
    // Whether the ray origin + t * direction meets a triangle for some t in (0, tMax].
    bool meets(const Vector3& origin, const Vector3& direction, float tMax) const;

  private:
    static constexpr float kCell = 64.0f;
    static std::int64_t key(int cx, int cz);
    template <class F>
    void visit(float x0, float z0, float x1, float z1, F&& f) const;

    std::vector<Triangle> triangles_;
    std::vector<std::pair<std::int64_t, std::uint32_t>> cells_;  // (cell, triangle), sorted on use
    mutable bool sorted_ = true;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t visitCount_ = 0;
};

// A mesh placed the way the saver places a model: centred on its bounding box, scaled so its y
// extent is `height`, turned by `yawDegrees` about y and moved to `centre`. Empty when the
// bytes are not a whole EMD image.
std::vector<Triangle> placedMesh(std::span<const std::uint8_t> emd, Vector3 centre, float height,
                                 float yawDegrees = 0.0f);

// The twelve triangles of a box, for a model whose mesh is not built yet.
std::vector<Triangle> boxTriangles(Vector3 centre, Vector3 halfSize);

// A file of the scene archive's staging folder, found without regard to case; empty when absent.
std::vector<std::uint8_t> stagedFile(const std::filesystem::path& stage, const std::string& relative);

// The ground the village is built on, where no environment mesh exists yet: rolling land about
// -805, the hut's yard, the graveyard corner at -794, the pumpkin hollow down to -903, and the
// low ground of the eye ring.
float plannedGround(float x, float z);

}  // namespace scene_data_test
