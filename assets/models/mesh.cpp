/*
 * Builds and edits triangle meshes held as positions, weights and faces, where a face refers to
 * vertices by index and carries its own texture coordinates. Moves and scales touch only
 * positions, while anything that mirrors the surface also reverses the winding so that faces still
 * point outwards. Methods that add or merge vertices keep weights in step with positions and
 * renumber face corners to match. Parts are usually shaped first, then joined with append or
 * combine, and weld can afterwards merge the vertices where they touch.
 */
#include "assets/models/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace assets::models {

std::uint32_t Mesh::addVertex(Vec3 p) {
    positions.push_back(p);
    // An empty weight list keeps the two arrays parallel; the vertex counts as unbound until
    // weights are set.
    weights.emplace_back();
    return static_cast<std::uint32_t>(positions.size() - 1);
}

std::uint32_t Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::array<Vec2, 3> uv) {
    Face f;
    f.corner = {a, b, c};
    f.uv0 = uv;
    // Both sets start equal, but mapUv later changes only uv0, so uv1 keeps these coordinates
    // unless copyUv0ToUv1 is called.
    f.uv1 = uv;
    faces.push_back(f);
    return static_cast<std::uint32_t>(faces.size() - 1);
}

void Mesh::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   std::array<Vec2, 4> uv) {
    // Both triangles start at a and share the diagonal a-c, so they wind the same way.
    addTriangle(a, b, c, {uv[0], uv[1], uv[2]});
    addTriangle(a, c, d, {uv[0], uv[2], uv[3]});
}

Mesh& Mesh::translate(Vec3 offset) {
    for (Vec3& p : positions) {
        p += offset;
    }
    return *this;
}

Mesh& Mesh::scale(Vec3 factors) {
    for (Vec3& p : positions) {
        p = mul(p, factors);
    }
    // A negative factor count that is odd turns the surface inside out.
    const int negatives = (factors.x < 0) + (factors.y < 0) + (factors.z < 0);
    // Two negative factors amount to a half turn, which keeps the winding: (-1, 1, 1) flips the
    // faces, (-1, -1, 1) does not.
    if (negatives % 2 == 1) {
        flip();
    }
    return *this;
}

Mesh& Mesh::rotate(Quat rotation) {
    for (Vec3& p : positions) {
        // The qualifier is needed because the member rotate hides the free function of that name.
        p = models::rotate(rotation, p);
    }
    return *this;
}

Mesh& Mesh::transform(const Rigid& t) {
    for (Vec3& p : positions) {
        p = apply(t, p);
    }
    return *this;
}

Mesh& Mesh::mirror(Vec3 axis) {
    const Vec3 n = normalize(axis);
    for (Vec3& p : positions) {
        // Takes away twice the distance to the plane, which needs n at unit length. With axis (2,
        // 0, 0), n is (1, 0, 0) and the point (3, 1, 0) goes to (-3, 1, 0).
        p = p - n * (2.0f * dot(p, n));
    }
    return flip();
}

Mesh& Mesh::flip() {
    for (Face& f : faces) {
        // Corner 0 stays put and the other two trade places; both coordinate sets must swap with
        // them or the texture would shift on the face.
        std::swap(f.corner[1], f.corner[2]);
        std::swap(f.uv0[1], f.uv0[2]);
        std::swap(f.uv1[1], f.uv1[2]);
    }
    return *this;
}

Mesh& Mesh::setMaterial(std::uint32_t material) {
    for (Face& f : faces) {
        f.material = material;
    }
    return *this;
}

Mesh& Mesh::setSmoothing(std::uint32_t bits) {
    for (Face& f : faces) {
        f.smoothing = bits;
    }
    return *this;
}

Mesh& Mesh::copyUv0ToUv1() {
    for (Face& f : faces) {
        f.uv1 = f.uv0;
    }
    return *this;
}

Mesh& Mesh::mapUv(Vec2 offset, Vec2 scale) {
    for (Face& f : faces) {
        for (Vec2& uv : f.uv0) {
            uv = {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y};
        }
    }
    return *this;
}

Mesh& Mesh::bind(std::uint32_t bone) {
    for (auto& w : weights) {
        // Replaces whatever influences the vertex had, so the weights sum to 1.
        w = {Influence{bone, 1.0f}};
    }
    return *this;
}

Mesh& Mesh::append(const Mesh& other) {
    // Must be read before the insert below, as it is the index the first added vertex will get.
    // With 4 vertices already here, an added face 0, 1, 2 becomes 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    weights.insert(weights.end(), other.weights.begin(), other.weights.end());
    // Pads with unbound entries when the other mesh has fewer weight lists than positions.
    weights.resize(positions.size());
    for (Face f : other.faces) {
        for (std::uint32_t& c : f.corner) {
            c += base;
        }
        faces.push_back(f);
    }
    return *this;
}

namespace {

// Compares entry by entry, so the same influences listed in a different order count as different.
bool sameWeights(const std::vector<Influence>& a, const std::vector<Influence>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].bone != b[i].bone || std::abs(a[i].weight - b[i].weight) > 1e-4f) {
            return false;
        }
    }
    return true;
}

}  // namespace

Mesh& Mesh::weld(float epsilon) {
    // Every vertex needs a weight list here, since weights[i] is read for each position.
    weights.resize(positions.size());
    // Bucket by a grid of cell `epsilon` and look at the neighbouring cells only.
    const float cell = std::max(epsilon, 1e-12f);
    using Key = std::tuple<long long, long long, long long>;
    std::map<Key, std::vector<std::uint32_t>> grid;
    std::vector<std::uint32_t> remap(positions.size());
    std::vector<Vec3> kept;
    std::vector<std::vector<Influence>> keptWeights;
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        const Vec3 p = positions[i];
        // With cells as wide as epsilon, two points within reach differ by at most one cell on
        // each axis, so 27 cells cover every candidate. For epsilon 0.1, x = 0.19 falls in cell 1
        // and x = 0.21 in cell 2, yet they still meet.
        const long long gx = std::llround(std::floor(p.x / cell));
        const long long gy = std::llround(std::floor(p.y / cell));
        const long long gz = std::llround(std::floor(p.z / cell));
        std::int64_t found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; ++dx) {
            for (long long dy = -1; dy <= 1 && found < 0; ++dy) {
                for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
                    auto it = grid.find({gx + dx, gy + dy, gz + dz});
                    if (it == grid.end()) {
                        continue;
                    }
                    for (std::uint32_t k : it->second) {
                        // Distance is measured to the kept vertex, not to others merged into it,
                        // so merging does not creep along a chain. For points at 0, 0.8 and 1.6
                        // epsilon, the second joins the first and the third stays separate.
                        if (length(kept[k] - p) <= epsilon && sameWeights(keptWeights[k], weights[i])) {
                            found = k;
                            break;
                        }
                    }
                }
            }
        }
        if (found < 0) {
            found = static_cast<std::int64_t>(kept.size());
            kept.push_back(p);
            keptWeights.push_back(weights[i]);
            grid[{gx, gy, gz}].push_back(static_cast<std::uint32_t>(found));
        }
        remap[i] = static_cast<std::uint32_t>(found);
    }
    positions = std::move(kept);
    weights = std::move(keptWeights);
    std::vector<Face> keptFaces;
    keptFaces.reserve(faces.size());
    for (Face f : faces) {
        for (std::uint32_t& c : f.corner) {
            // Faces still hold the old indices at this point, and remap turns each into its place
            // in the kept list.
            c = remap[c];
        }
        // Welding can collapse slivers to a line; those would only be holes in the index list.
        if (f.corner[0] != f.corner[1] && f.corner[1] != f.corner[2] && f.corner[0] != f.corner[2]) {
            keptFaces.push_back(f);
        }
    }
    faces = std::move(keptFaces);
    return *this;
}

Mesh& Mesh::makeDoubleSided(std::uint32_t backSmoothing) {
    // The count is fixed up front because the loop appends to the same list; otherwise it would go
    // on to copy its own backs.
    const std::size_t n = faces.size();
    for (std::size_t i = 0; i < n; ++i) {
        Face back = faces[i];
        std::swap(back.corner[1], back.corner[2]);
        std::swap(back.uv0[1], back.uv0[2]);
        std::swap(back.uv1[1], back.uv1[2]);
        back.smoothing = backSmoothing;
        faces.push_back(back);
    }
    return *this;
}

Vec3 Mesh::faceNormal(const Face& f) const {
    const Vec3 a = positions[f.corner[0]];
    // The cross product is twice the triangle's area, hence the half. Corners (0, 0, 0), (2, 0, 0)
    // and (0, 2, 0) give a vector of length 2.
    return cross(positions[f.corner[1]] - a, positions[f.corner[2]] - a) * 0.5f;
}

Mesh::Bounds Mesh::bounds() const {
    Bounds b;
    if (positions.empty()) {
        return b;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    b.min = b.max = positions.front();
    for (Vec3 p : positions) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

Mesh combine(const std::vector<Mesh>& parts) {
    Mesh all;
    for (const Mesh& m : parts) {
        // Parts keep their order and are not welded, so touching parts still have separate
        // vertices.
        all.append(m);
    }
    return all;
}

}  // namespace assets::models
