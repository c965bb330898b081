#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "assets/models/authoring_math.hpp"

namespace assets::models {

// One bone's share of a vertex.
struct Influence {
    std::uint32_t bone = 0;
    float weight = 0;
};

// A triangle of the authoring mesh. Winding: seen from the side it faces, the corners run
// clockwise, so cross(b - a, c - a) points out of the surface (the left-handed convention the
// renderer culls by).
struct Face {
    std::array<std::uint32_t, 3> corner{};  // indices into Mesh::positions
    std::array<Vec2, 3> uv0{};
    std::array<Vec2, 3> uv1{};
    // Faces that share a vertex and a smoothing bit share its normal there; 0 means faceted.
    std::uint32_t smoothing = 1;
    std::uint32_t material = 0;
};

// An editable triangle mesh: positions (each with optional bone weights) and faces that carry
// their own corner coordinates, smoothing bits and material. Operations return *this so that a
// part reads as one expression: `cylinder(...).scale(...).rotate(...).translate(...)`.
class Mesh {
  public:
    std::vector<Vec3> positions;
    std::vector<std::vector<Influence>> weights;  // parallel to positions; empty = unbound
    std::vector<Face> faces;

    std::uint32_t addVertex(Vec3 p);
    // Adds a face and returns its index.
    std::uint32_t addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::array<Vec2, 3> uv = {});
    // Two triangles a-b-c and a-c-d (clockwise from the front).
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::array<Vec2, 4> uv = {});

    Mesh& translate(Vec3 offset);
    Mesh& scale(Vec3 factors);
    Mesh& scale(float factor) { return scale({factor, factor, factor}); }
    Mesh& rotate(Quat rotation);
    Mesh& transform(const Rigid& t);
    // Any per-point deformation (bends, tapers, noise); faces and coordinates stay.
    template <typename F>
    Mesh& deform(F&& f) {
        for (Vec3& p : positions) {
            p = f(p);
        }
        return *this;
    }
    // Mirrors through the plane through the origin with normal `axis` and keeps the faces facing out.
    Mesh& mirror(Vec3 axis);
    // Reverses the winding of every face (turns the surface inside out).
    Mesh& flip();

    Mesh& setMaterial(std::uint32_t material);
    Mesh& setSmoothing(std::uint32_t bits);
    // Second coordinate set := first (for meshes that want a light-map channel matching the texture).
    Mesh& copyUv0ToUv1();
    // Maps every first coordinate through u' = u * scale.x + offset.x, likewise v: places a part's
    // own 0..1 coordinates into its rectangle of a shared texture.
    Mesh& mapUv(Vec2 offset, Vec2 scale);

    // Every vertex bound wholly to `bone`.
    Mesh& bind(std::uint32_t bone);

    // Adds another mesh's vertices and faces.
    Mesh& append(const Mesh& other);
    // Merges positions closer than `epsilon` (and with equal weights), so seams of primitives and
    // parts that touch share positions and can share normals. Faces keep their own coordinates.
    Mesh& weld(float epsilon = 1e-5f);
    // Also adds the same faces wound the other way, with their own smoothing bits, for thin cards
    // (feathers, membranes) that are seen from both sides.
    Mesh& makeDoubleSided(std::uint32_t backSmoothing);

    // Area-weighted outward normal of a face (zero for a degenerate one).
    Vec3 faceNormal(const Face& f) const;
    struct Bounds {
        Vec3 min, max;
    };
    Bounds bounds() const;
};

// The sum of several meshes, for assembling a figure from parts.
Mesh combine(const std::vector<Mesh>& parts);

}  // namespace assets::models
