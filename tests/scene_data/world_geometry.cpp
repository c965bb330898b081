/*
 * Turns meshes and boxes into world-space triangles and answers distance, ray and ground queries
 * on them. Bytes read by stagedFile can go to placedMesh, and the resulting triangles are added to
 * a TriangleField one at a time. The field bins them by x and z, and its three queries share one
 * cell search, which sorts the bins on the first query after an add and then runs an exact test on
 * each candidate. A separate height function gives the ground by formula, without triangles.
 */
#include "world_geometry.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "model/emd_parser.hpp"

namespace scene_data_test {
namespace {

Vector3 sub(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 addv(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 mul(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

// The closest point of a triangle to p (the region test of Ericson's Real-Time Collision Detection).
Vector3 closestOnTriangle(const Vector3& p, const Triangle& t) {
    // Corners are tried before the edges that join them, and the inside comes last, so each later
    // test can rely on the earlier regions being ruled out.
    const Vector3 ab = sub(t.b, t.a), ac = sub(t.c, t.a), ap = sub(p, t.a);
    const float d1 = math::dot(ab, ap), d2 = math::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return t.a;
    const Vector3 bp = sub(p, t.b);
    const float d3 = math::dot(ab, bp), d4 = math::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return t.b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return addv(t.a, mul(ab, d1 / (d1 - d3)));
    const Vector3 cp = sub(p, t.c);
    const float d5 = math::dot(ab, cp), d6 = math::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return addv(t.a, mul(ac, d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return addv(t.b, mul(sub(t.c, t.b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    }
    // Inside the face, va, vb and vc are the unscaled weights of a, b and c. With a at the origin,
    // b = (4,0,0), c = (0,0,4) and p = (1,2,1) they are 128, 64 and 64, which gives (1,0,1).
    const float denom = 1.0f / (va + vb + vc);
    return addv(t.a, addv(mul(ab, vb * denom), mul(ac, vc * denom)));
}

// Rounds down rather than towards zero: with cells of 64, -1 falls in cell -1 and 63 in cell 0. A
// plain cast would put both in cell 0.
int cellOf(float v, float cell) {
    return static_cast<int>(std::floor(v / cell));
}

// Needs e0 and e1 to differ. The clamp holds the result at 0 before e0 and at 1 past e1; a quarter
// of the way along gives 0.15625.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The column fills the high 32 bits and the row the low 32, so different cells never share a key.
// Without the unsigned cast a negative cz would extend its sign over the column's bits.
std::int64_t TriangleField::key(int cx, int cz) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
}

// Files the triangle under each cell its x and z bounds touch: x from 10 to 70 and z from 0 to 10
// gives cells (0,0) and (1,0). stamp_ must grow in step with triangles_, as both are read by the
// same index.
void TriangleField::add(const Triangle& t) {
    const auto index = static_cast<std::uint32_t>(triangles_.size());
    triangles_.push_back(t);
    stamp_.push_back(0);
    const float x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
    const float z0 = std::min({t.a.z, t.b.z, t.c.z}), z1 = std::max({t.a.z, t.b.z, t.c.z});
    for (int cx = cellOf(x0, kCell); cx <= cellOf(x1, kCell); ++cx) {
        for (int cz = cellOf(z0, kCell); cz <= cellOf(z1, kCell); ++cz) {
            cells_.emplace_back(key(cx, cz), index);
        }
    }
    sorted_ = false;
}

// Calls f once for each triangle filed in the cells the rectangle touches; these are only
// candidates, so f must do the exact test. A triangle in several cells is stamped with the current
// visit's number and skipped when met again. Queries therefore write shared state even though they
// are const: f must not start another visit, and threads must not query one field at the same
// time.
template <class F>
void TriangleField::visit(float x0, float z0, float x1, float z1, F&& f) const {
    if (!sorted_) {
        auto& cells = const_cast<std::vector<std::pair<std::int64_t, std::uint32_t>>&>(cells_);
        std::sort(cells.begin(), cells.end());
        sorted_ = true;
    }
    // Raised before use, so the 0 that add() stores never matches the first visit.
    ++visitCount_;
    for (int cx = cellOf(x0, kCell); cx <= cellOf(x1, kCell); ++cx) {
        for (int cz = cellOf(z0, kCell); cz <= cellOf(z1, kCell); ++cz) {
            const std::int64_t k = key(cx, cz);
            // Index 0 is the smallest partner a key can have, so this lands on the cell's first
            // entry, or on a later key if the cell is empty.
            auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(k, std::uint32_t{0}));
            for (; it != cells_.end() && it->first == k; ++it) {
                if (stamp_[it->second] != visitCount_) {
                    stamp_[it->second] = visitCount_;
                    f(triangles_[it->second]);
                }
            }
        }
    }
}

bool TriangleField::meets(const Vector3& origin, const Vector3& direction, float tMax) const {
    // The ray in pieces no longer than half a cell across the ground, each piece's box of cells
    // searched in turn, so the first triangle met ends the walk.
    const float across = std::hypot(direction.x, direction.z) * tMax;
    // A ray 100 across the ground makes 4 pieces of 25. A vertical ray is 0 across and still needs
    // one piece, or nothing would be tested.
    const int pieces = std::max(1, static_cast<int>(std::ceil(across / (kCell * 0.5f))));
    for (int i = 0; i < pieces; ++i) {
        const float t0 = tMax * static_cast<float>(i) / pieces,
                    t1 = tMax * static_cast<float>(i + 1) / pieces;
        const Vector3 a = addv(origin, mul(direction, t0)), b = addv(origin, mul(direction, t1));
        bool hit = false;
        visit(std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z),
              [&](const Triangle& t) {
                  // visit() cannot be stopped early, and without this return a later triangle that
                  // misses would overwrite the hit.
                  if (hit) {
                      return;
                  }
                  // Moller and Trumbore's test, either face.
                  const Vector3 e1 = sub(t.b, t.a), e2 = sub(t.c, t.a);
                  const Vector3 pv = math::cross(direction, e2);
                  const float det = math::dot(e1, pv);
                  // The ray runs parallel to the triangle's plane, or the triangle has no area, so
                  // the division below would be meaningless.
                  if (std::fabs(det) < 1e-12f) {
                      return;
                  }
                  const float inv = 1.0f / det;
                  const Vector3 tv = sub(origin, t.a);
                  const float u = math::dot(tv, pv) * inv;
                  if (u < 0.0f || u > 1.0f) {
                      return;
                  }
                  const Vector3 qv = math::cross(tv, e1);
                  const float w = math::dot(direction, qv) * inv;
                  if (w < 0.0f || u + w > 1.0f) {
                      return;
                  }
                  const float at = math::dot(e2, qv) * inv;
                  // Checked against the whole ray, not the current piece: any triangle met settles
                  // the answer, even if the crossing lies in a later piece. `at` counts in lengths
                  // of `direction`, and a triangle touching the origin itself does not count.
                  hit = at > 0.0f && at <= tMax;
              });
        if (hit) {
            return true;
        }
    }
    return false;
}

// A triangle nearer than `limit` is also nearer than that along x and z, so the square of cells
// around p cannot miss it. Starting `best` at `limit` gives the result when nothing is closer.
float TriangleField::distance(const Vector3& p, float limit) const {
    float best = limit;
    visit(p.x - limit, p.z - limit, p.x + limit, p.z + limit,
          [&](const Triangle& t) { best = std::min(best, math::length(sub(p, closestOnTriangle(p, t)))); });
    return best;
}

std::optional<TriangleField::Hit> TriangleField::below(const Vector3& p) const {
    std::optional<Hit> hit;
    visit(p.x, p.z, p.x, p.z, [&](const Triangle& t) {
        // Barycentric coordinates of p in the triangle's projection onto the ground plane.
        const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        // A vertical triangle projects to a line and has no single height under p.
        if (std::fabs(d) < 1e-9f)
            return;
        const float u = ((t.b.z - t.c.z) * (p.x - t.c.x) + (t.c.x - t.b.x) * (p.z - t.c.z)) / d;
        const float v = ((t.c.z - t.a.z) * (p.x - t.c.x) + (t.a.x - t.c.x) * (p.z - t.c.z)) / d;
        if (u < 0 || v < 0 || u + v > 1)
            return;
        const float y = u * t.a.y + v * t.b.y + (1 - u - v) * t.c.y;
        // Clockwise seen from above is a front face pointing up (left-handed, y up); a surface
        // seen from behind (a card's back, the underside of a branch) is no ground to stand over.
        const bool up = math::cross(sub(t.b, t.a), sub(t.c, t.a)).y > 0;
        // A surface at exactly p's height still counts. Of surfaces at 10, 30 and 50 with p at 40,
        // the one at 50 is dropped and 30 wins, whatever order they come in.
        if (y > p.y || !up || (hit && hit->y >= y))
            return;
        hit = Hit{y, true};
    });
    return hit;
}

std::vector<Triangle> placedMesh(std::span<const std::uint8_t> emd, Vector3 centre, float height,
                                 float yawDegrees) {
    model::MeshData mesh;
    if (emd.empty() || !model::parseEmd(emd, mesh) || !mesh.hasBounds) {
        return {};
    }
    // The middle of the bounds is taken off before scaling and turning, so the model turns about
    // its own middle and `centre` is where that middle lands, not the model's foot.
    const Vector3 middle = mul(addv(mesh.boundsMin, mesh.boundsMax), 0.5f);
    const float extent = mesh.boundsMax.y - mesh.boundsMin.y;
    // One factor serves all three axes, so proportions hold: an extent of 60 and a height of 180
    // scale by 3. A flat mesh keeps its size instead of dividing by zero.
    const float s = extent > 0 ? height / extent : 1.0f;
    const float a = yawDegrees * 0.017453292f;
    const float c = std::cos(a), sn = std::sin(a);
    auto place = [&](Vector3 v) {
        const Vector3 q = mul(sub(v, middle), s);
        // Row-vector rotation about y, as the saver's matrices turn a model.
        return Vector3{q.x * c - q.z * sn + centre.x, q.y + centre.y, q.x * sn + q.z * c + centre.z};
    };
    std::vector<Triangle> out;
    for (const model::MeshObject& o : mesh.objects) {
        // Face indices refer to draw corners, not to vertices, so each vertex's position is first
        // copied to its whole run of corners. Parts of a run past the end are ignored.
        std::vector<Vector3> corner(o.drawVertexCount);
        for (const model::ModelVertex& v : o.vertices) {
            for (std::uint32_t k = 0; k < v.cornerCount && v.firstCorner + k < corner.size(); ++k) {
                corner[v.firstCorner + k] = place(v.position);
            }
        }
        for (const model::FaceGroup& g : o.groups) {
            // Adding 2 to i avoids the unsigned wrap that size() - 2 would give on an empty group.
            // Leftover indices are dropped: 7 make two triangles.
            for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
                if (g.indices[i + 2] < corner.size() && g.indices[i] < corner.size() &&
                    g.indices[i + 1] < corner.size()) {
                    out.push_back({corner[g.indices[i]], corner[g.indices[i + 1]], corner[g.indices[i + 2]]});
                }
            }
        }
    }
    return out;
}

std::vector<Triangle> boxTriangles(Vector3 c, Vector3 h) {
    // The bits of i choose the side: 1 for +x, 2 for +y, 4 for +z, so corner 5 is +x, -y, +z.
    auto v = [&](int i) {
        return Vector3{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                       c.z + ((i & 4) ? h.z : -h.z)};
    };
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<Triangle> out;
    // Each row walks round its face's rim, so both triangles share the diagonal from the first
    // corner to the third.
    for (const auto& f : kFaces) {
        out.push_back({v(f[0]), v(f[1]), v(f[2])});
        out.push_back({v(f[0]), v(f[2]), v(f[3])});
    }
    return out;
}

std::vector<std::uint8_t> stagedFile(const std::filesystem::path& stage, const std::string& relative) {
    std::error_code ec;
    std::filesystem::path dir = stage;
    std::filesystem::path found;
    for (const auto& part : std::filesystem::path(relative)) {
        // Cleared for each part, or a missing name would pass with the previous part's match.
        found.clear();
        // With `ec` a folder that cannot be opened yields no entries instead of throwing, and so
        // ends in the empty result below.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (lower(entry.path().filename().string()) == lower(part.string())) {
                found = entry.path();
            }
        }
        if (found.empty()) {
            return {};
        }
        dir = found;
    }
    std::ifstream in(found, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float plannedGround(float x, float z) {
    float h = -805.0f;
    // Distance outside a rectangle of half sizes 400 and 220, negative within it. smoothstep
    // clamps that to 0, so the whole yard gets the full 15 and lies at -790.
    const float yard = std::max(std::fabs(x + 1135.0f) - 400.0f, std::fabs(z - 770.0f) - 220.0f);
    h += (15.0f) * (1.0f - smoothstep(0.0f, 200.0f, yard));
    h += 11.0f * (1.0f - smoothstep(190.0f, 460.0f, std::hypot(x + 470.0f, z + 955.0f)));
    // Full depth within 150 of the hollow's centre, fading out at 600. At the centre the other
    // rises are zero, which gives -805 - 98 = -903.
    h -= 98.0f * (1.0f - smoothstep(150.0f, 600.0f, std::hypot(x + 672.38f, z + 68.0f)));
    const float ring = 1.0f - smoothstep(150.0f, 320.0f, std::fabs(std::hypot(x, z) - 2800.0f));
    return std::min(h, h + (-752.0f - h) * ring);
}

}  // namespace scene_data_test
