/*
 * Builds meshes from profiles, outlines, paths, rings and height functions. Round bodies go
 * through two routes: lathe() makes its own rows and quads and also serves cone(), cylinder() and
 * sphere(), while tube() and loft() hand vertex rings to skinRings(). Facing is settled in one of
 * three ways: by a given outward direction, by the sign of a volume, or by the order in which
 * corners are passed. Creases come from differing smoothing bits on faces that share vertices, and
 * texture coordinates sit on face corners, so a seam needs no doubled vertices.
 */
#include "assets/models/primitives.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assets::models {

namespace {

// Smoothing bit of the n-th smooth run; neighbouring runs always differ.
std::uint32_t runBit(int run) {
    // The remainder keeps the shift within 0..29: run 29 has bit 29 and run 30 starts again at bit
    // 0.
    return 1u << (run % 30);
}

// Adds a, b, c or a, c, b, whichever faces `outward`. Degenerate triangles are dropped.
void addTriangleFacing(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::array<Vec2, 3> uv,
                       Vec3 outward, std::uint32_t smoothing) {
    if (a == b || b == c || a == c) {
        return;
    }
    const std::uint32_t f = m.addTriangle(a, b, c, uv);
    m.faces[f].smoothing = smoothing;
    // A normal exactly across `outward` gives 0 and leaves the order as passed, so the direction
    // has to lean clearly to one side of the face.
    if (dot(m.faceNormal(m.faces[f]), outward) < 0) {
        // Exchanging two corners reverses the winding; their texture coordinates must move with
        // them or the picture would be sheared across the face.
        std::swap(m.faces[f].corner[1], m.faces[f].corner[2]);
        std::swap(m.faces[f].uv0[1], m.faces[f].uv0[2]);
        m.faces[f].uv1 = m.faces[f].uv0;
    }
}

// Quad a-b-c-d where walking a, b, c turns clockwise seen from outside; degenerate halves of
// quads at poles are dropped.
void addQuadOrdered(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                    std::array<Vec2, 4> uv, std::uint32_t smoothing) {
    // The quad is split along a-c, and each half is tested by itself. In a quad from skinRings()
    // whose first ring is a pole, a equals b, so this half goes and a-c-d remains as one triangle
    // of the fan.
    if (a != b && b != c && a != c) {
        const std::uint32_t f = m.addTriangle(a, b, c, {uv[0], uv[1], uv[2]});
        m.faces[f].smoothing = smoothing;
    }
    if (a != c && c != d && a != d) {
        const std::uint32_t f = m.addTriangle(a, c, d, {uv[0], uv[2], uv[3]});
        m.faces[f].smoothing = smoothing;
    }
}

// For ring-built surfaces: the faces between two rings, measured from those rings' centre, give
// the orientation even for open or bent bodies.
float ringOrientation(const Mesh& m, const std::vector<std::vector<std::uint32_t>>& rings) {
    // Sums six times the signed volume of the tetrahedra between a local centre and both halves of
    // each quad. A positive total means that the corner order used by skinRings() already faces
    // outward. Only the sign matters to the caller.
    float total = 0;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        Vec3 o;
        std::size_t n = 0;
        for (std::size_t r = i; r <= i + 1; ++r) {
            for (std::uint32_t v : rings[r]) {
                o += m.positions[v];
                ++n;
            }
        }
        o = o / static_cast<float>(n);
        // The wider ring sets the number of steps; a one-point ring repeats its single vertex, and
        // its collapsed triangles add nothing to the sum.
        const std::size_t around = std::max(rings[i].size(), rings[i + 1].size());
        for (std::size_t j = 0; j < around; ++j) {
            auto at = [&](std::size_t r, std::size_t k) {
                const auto& ring = rings[r];
                return m.positions[ring[ring.size() == 1 ? 0 : k % ring.size()]] - o;
            };
            // These corners must follow the same order as the quads in skinRings(), otherwise the
            // sign would describe a different winding.
            const Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            total += dot(a, cross(b, c)) + dot(a, cross(c, d));
        }
    }
    return total;
}

// Reverses the faces from `firstFace` to the end, so that faces added to the mesh earlier keep
// their winding.
void orientFacesFrom(Mesh& m, std::size_t firstFace, bool flipThem) {
    if (!flipThem) {
        return;
    }
    for (std::size_t f = firstFace; f < m.faces.size(); ++f) {
        Face& face = m.faces[f];
        std::swap(face.corner[1], face.corner[2]);
        std::swap(face.uv0[1], face.uv0[2]);
        std::swap(face.uv1[1], face.uv1[2]);
    }
}

// Skins consecutive rings (each closed; one-point rings are poles) and turns the result outward.
void skinRings(Mesh& m, const std::vector<std::vector<std::uint32_t>>& rings, std::uint32_t smoothing) {
    // Taken before any face is added, so the final turn touches this skin alone.
    const std::size_t first = m.faces.size();
    const std::size_t around = [&] {
        std::size_t n = 1;
        for (const auto& r : rings) {
            n = std::max(n, r.size());
        }
        return n;
    }();
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        // v follows the ring's index and not the distance between rings: with five rings the bands
        // meet at 0.25, 0.5 and 0.75 however far apart they lie.
        const float v0 = static_cast<float>(i) / static_cast<float>(rings.size() - 1);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(rings.size() - 1);
        for (std::size_t j = 0; j < around; ++j) {
            auto id = [&](std::size_t r, std::size_t k) {
                const auto& ring = rings[r];
                // The remainder closes the ring. With 8 points, step 7 joins point 7 to point 0,
                // while its u still runs from 0.875 to 1 because the coordinates belong to the
                // face corners.
                return ring[ring.size() == 1 ? 0 : k % ring.size()];
            };
            const float u0 = static_cast<float>(j) / static_cast<float>(around);
            const float u1 = static_cast<float>(j + 1) / static_cast<float>(around);
            addQuadOrdered(m, id(i, j), id(i, j + 1), id(i + 1, j + 1), id(i + 1, j),
                           {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}, smoothing);
        }
    }
    orientFacesFrom(m, first, ringOrientation(m, rings) < 0);
}

// Shoelace sum: positive for a counter-clockwise outline with x to the right and y up, negative
// for a clockwise one. The last point joins the first.
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of a-b-c: positive when c lies to the left of the line from a to b, 0 when
// the three are in line.
float cross2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

// Cuts off one convex corner at a time, provided no other remaining point lies in its triangle,
// until three points are left. The unit square 0-1-2-3 first loses corner 0 as {3, 0, 1}, and the
// rest is {1, 2, 3}. Fewer than three points give an empty list.
std::vector<std::array<std::uint32_t, 3>> triangulate(const std::vector<Vec2>& polygon) {
    std::vector<std::array<std::uint32_t, 3>> out;
    if (polygon.size() < 3) {
        return out;
    }
    // Multiplying the later tests by this sign lets clockwise outlines pass through the same
    // comparisons as counter-clockwise ones.
    const float orientation = polygonArea(polygon) >= 0 ? 1.0f : -1.0f;
    std::vector<std::uint32_t> left(polygon.size());
    for (std::uint32_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    std::size_t guard = 0;
    while (left.size() > 3 && guard < polygon.size() * polygon.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                                ic = left[(i + 1) % left.size()];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // Zero is skipped too, so a point in line with its neighbours is not cut off as a flat
            // triangle.
            if (cross2(a, b, c) * orientation <= 0) {
                continue;  // reflex corner
            }
            bool empty = true;
            for (std::uint32_t k : left) {
                if (k == ia || k == ib || k == ic) {
                    continue;
                }
                const Vec2 p = polygon[k];
                // Points on an edge count as inside. A repeated position under another index
                // therefore blocks the ear as well, since the skip above compares indices and not
                // coordinates.
                if (cross2(a, b, p) * orientation >= 0 && cross2(b, c, p) * orientation >= 0 &&
                    cross2(c, a, p) * orientation >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            out.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The scan starts afresh after each cut, because removing a corner changes the angles
            // at its two neighbours.
            break;
        }
        if (!clipped) {
            break;  // self-touching outline: give what we have
        }
    }
    if (left.size() == 3) {
        out.push_back({left[0], left[1], left[2]});
    }
    return out;
}

// Each face spans a tetrahedron with the origin, and its triple product is six times that volume.
// The parts outside the body cancel only when the mesh is closed; for an open one the result
// depends on where the origin lies.
float signedVolume(const Mesh& mesh) {
    float v = 0;
    for (const Face& f : mesh.faces) {
        v +=
            dot(mesh.positions[f.corner[0]], cross(mesh.positions[f.corner[1]], mesh.positions[f.corner[2]]));
    }
    return v / 6.0f;
}

Mesh box(Vec3 size) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int side = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3];
            // `n`, `u` and `v` are unit axes, so their sums are corners of a cube from -1 to 1,
            // which the half size then scales. For size (2, 4, 6) the first corner of the +x side
            // is (1, -2, -3).
            const std::uint32_t i0 = m.addVertex(mul(n - u - v, h));
            const std::uint32_t i1 = m.addVertex(mul(n - u + v, h));
            const std::uint32_t i2 = m.addVertex(mul(n + u + v, h));
            const std::uint32_t i3 = m.addVertex(mul(n + u - v, h));
            const std::uint32_t bit = 1u << side;
            addTriangleFacing(m, i0, i1, i2, {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}}, n, bit);
            addTriangleFacing(m, i0, i2, i3, {Vec2{0, 1}, Vec2{1, 0}, Vec2{1, 1}}, n, bit);
            ++side;
        }
    }
    // Each side added four vertices of its own; welding joins those that meet at a corner, and the
    // sides' different bits keep the edges hard.
    return m.weld();
}

Mesh lathe(const std::vector<ProfilePoint>& profile, int segments, float sweepDegrees) {
    if (profile.size() < 2 || segments < 3) {
        throw std::invalid_argument("lathe: needs two profile points and three segments");
    }
    Mesh m;
    const bool closed = std::abs(sweepDegrees - 360.0f) < 1e-3f;
    // A full turn reuses column 0 at the end, while a partial one needs its own last column: 8
    // segments give 8 columns at 360 degrees and 9 at 180.
    const int columns = closed ? segments : segments + 1;
    // Arc length along the profile for v.
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const float dr = profile[i].radius - profile[i - 1].radius, dy = profile[i].y - profile[i - 1].y;
        along[i] = along[i - 1] + std::sqrt(dr * dr + dy * dy);
    }
    std::vector<std::vector<std::uint32_t>> rows;
    for (const ProfilePoint& p : profile) {
        std::vector<std::uint32_t> row;
        // One vertex stands for the whole row here. A full row would put all its columns on the
        // same spot.
        if (p.radius <= 0) {
            row.push_back(m.addVertex({0, p.y, 0}));
        } else {
            for (int j = 0; j < columns; ++j) {
                const float a = radians(sweepDegrees) * static_cast<float>(j) / static_cast<float>(segments);
                row.push_back(m.addVertex({p.radius * std::cos(a), p.y, p.radius * std::sin(a)}));
            }
        }
        rows.push_back(row);
    }
    int run = 0;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        // A sharp first point has no effect, as no segment comes before it.
        if (i > 0 && profile[i].sharp) {
            ++run;
        }
        // Length is measured from the bottom, so v is turned round to be 1 at the first profile
        // point and 0 at the last.
        const float v0 = 1.0f - along[i] / along.back(), v1 = 1.0f - along[i + 1] / along.back();
        for (int j = 0; j < segments; ++j) {
            auto id = [&](std::size_t r, int k) {
                const auto& row = rows[r];
                return row.size() == 1 ? row[0] : row[static_cast<std::size_t>(k % columns)];
            };
            const float u0 = static_cast<float>(j) / static_cast<float>(segments);
            const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
            // Nothing checks the facing afterwards. It rests on the profile running from bottom to
            // top and on the sweep going from +x towards +z; reversing one of them would turn the
            // faces inward.
            addQuadOrdered(m, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1),
                           {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}}, runBit(run));
        }
    }
    return m;
}

Mesh cone(float bottom, float top, float height, int segments, bool caps) {
    std::vector<ProfilePoint> p;
    // A cap is simply a profile segment from the axis to the rim. For radii 2 and 1 and height 3
    // the profile is (0, 0), (2, 0), (1, 3), (0, 3), and the two sharp points separate bottom,
    // side and top. An end of radius 0 needs no cap because lathe() makes it a pole.
    if (caps && bottom > 0) {
        p.push_back({0, 0});
    }
    p.push_back({bottom, 0, true});
    p.push_back({top, height, true});
    if (caps && top > 0) {
        p.push_back({0, height});
    }
    return lathe(p, segments);
}

Mesh cylinder(float radius, float height, int segments, bool caps) {
    return cone(radius, radius, height, segments, caps);
}

// Inverts the v of lathe(), so the length has to be measured the same way in both. For the profile
// (0, 0), (2, 0), (2, 2) the lengths are 0, 2 and 4; v = 0.25 means a distance of 3, halfway along
// the second segment, which gives (2, 1).
Vec2 latheProfileAt(const std::vector<ProfilePoint>& profile, float v) {
    std::vector<float> along{0};
    for (std::size_t i = 1; i < profile.size(); ++i) {
        along.push_back(along.back() + std::hypot(profile[i].radius - profile[i - 1].radius,
                                                  profile[i].y - profile[i - 1].y));
    }
    const float d = (1.0f - v) * along.back();
    for (std::size_t i = 1; i < profile.size(); ++i) {
        // The last segment takes whatever is left, and the clamp below holds a v outside 0..1 at
        // the nearer end of the profile.
        if (d <= along[i] || i + 1 == profile.size()) {
            const float f =
                std::clamp((d - along[i - 1]) / std::max(along[i] - along[i - 1], 1e-6f), 0.0f, 1.0f);
            return {profile[i - 1].radius + (profile[i].radius - profile[i - 1].radius) * f,
                    profile[i - 1].y + (profile[i].y - profile[i - 1].y) * f};
        }
    }
    return {0, profile.back().y};
}

Mesh sphere(float radius, int segments, int rings) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // Pole radii are written as 0 because rounding in the sine could leave a tiny positive
        // radius, which lathe() would turn into a ring instead of one vertex. The minus before the
        // cosine starts at the bottom, as lathe() expects.
        p.push_back({i == 0 || i == rings ? 0.0f : radius * std::sin(phi), -radius * std::cos(phi)});
    }
    return lathe(p, segments);
}

Mesh extrude(const std::vector<Vec2>& polygon, float depth, const std::vector<bool>& sharp) {
    if (polygon.size() < 3) {
        throw std::invalid_argument("extrude: needs three points");
    }
    Mesh m;
    const std::size_t n = polygon.size();
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    std::vector<std::uint32_t> front(n), back(n);
    Vec2 lo = polygon[0], hi = polygon[0];
    for (std::size_t i = 0; i < n; ++i) {
        front[i] = m.addVertex({polygon[i].x, polygon[i].y, z1});
        back[i] = m.addVertex({polygon[i].x, polygon[i].y, z0});
        lo = {std::min(lo.x, polygon[i].x), std::min(lo.y, polygon[i].y)};
        hi = {std::max(hi.x, polygon[i].x), std::max(hi.y, polygon[i].y)};
    }
    const bool ccw = polygonArea(polygon) >= 0;
    // Walls: runs between sharp corners share smoothing; runs alternate bits 2 and 4 (8 when an odd
    // count would bring two equal bits together at the first corner).
    std::vector<float> along(n + 1, 0.0f);
    // The extra entry counts the closing edge from the last point back to the first, so u reaches
    // 1 exactly where the outline closes.
    for (std::size_t i = 0; i < n; ++i) {
        along[i + 1] = along[i] + std::sqrt(std::pow(polygon[(i + 1) % n].x - polygon[i].x, 2.0f) +
                                            std::pow(polygon[(i + 1) % n].y - polygon[i].y, 2.0f));
    }
    // A list shorter than the polygon leaves the remaining corners smooth.
    auto isSharp = [&](std::size_t i) { return sharp.empty() || (i < sharp.size() && sharp[i]); };
    int run = 0, runs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        runs += isSharp(i) ? 1 : 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && isSharp(i)) {
            ++run;
        }
        std::uint32_t bit = (run % 2 == 0) ? 2u : 4u;
        // With five sharp corners the walls get bits 2, 4, 2, 4 and 8. Without the 8, the last
        // wall would share bit 2 with the first and smooth over corner 0. Four corners alternate
        // evenly and need no third bit.
        if (runs % 2 == 1 && run == runs - 1 && runs > 1) {
            bit = 8u;
        }
        const std::size_t k = (i + 1) % n;
        const Vec2 e = polygon[k] - polygon[i];
        // The edge turned a quarter away from the inside: on a counter-clockwise outline an edge
        // along +x has the outside at -y.
        const Vec3 out = ccw ? Vec3{e.y, -e.x, 0} : Vec3{-e.y, e.x, 0};
        const float u0 = along[i] / along[n], u1 = along[i + 1] / along[n];
        addTriangleFacing(m, front[i], front[k], back[k], {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{u1, 1}}, out, bit);
        addTriangleFacing(m, front[i], back[k], back[i], {Vec2{u0, 0}, Vec2{u1, 1}, Vec2{u0, 1}}, out, bit);
    }
    // Stretches the outline's bounding box over 0..1 with v = 0 at its top; the lower limit on the
    // divisor covers an outline with no width or height.
    auto capUv = [&](Vec2 p) {
        return Vec2{(p.x - lo.x) / std::max(hi.x - lo.x, 1e-6f),
                    1.0f - (p.y - lo.y) / std::max(hi.y - lo.y, 1e-6f)};
    };
    for (const auto& t : triangulate(polygon)) {
        const std::array<Vec2, 3> uv = {capUv(polygon[t[0]]), capUv(polygon[t[1]]), capUv(polygon[t[2]])};
        // Both caps use the same triples, and the given direction turns the back one round. Their
        // bits differ from those of the walls, which keeps the rim hard.
        addTriangleFacing(m, front[t[0]], front[t[1]], front[t[2]], uv, {0, 0, 1}, 16u);
        addTriangleFacing(m, back[t[0]], back[t[1]], back[t[2]], uv, {0, 0, -1}, 32u);
    }
    return m;
}

Mesh tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int segments, bool caps) {
    if (path.size() < 2 || radii.size() != path.size() || segments < 3) {
        throw std::invalid_argument("tube: needs two points, one radius per point, three segments");
    }
    Mesh m;
    const std::size_t n = path.size();
    std::vector<Vec3> tangent(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the previous to the next point, which tilts the
        // ring evenly between both bends; the two ends use their single neighbour.
        tangent[i] = normalize(path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]);
    }
    // A first normal across the first tangent, then carried along without twist.
    Vec3 normal = std::abs(tangent[0].y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    std::vector<std::vector<std::uint32_t>> rings;
    for (std::size_t i = 0; i < n; ++i) {
        // Removing the part along the new tangent turns the previous normal just enough to stay
        // square to the path, so that point j of one ring stays in line with point j of the next.
        normal = normalize(normal - tangent[i] * dot(tangent[i], normal));
        const Vec3 binormal = cross(tangent[i], normal);
        std::vector<std::uint32_t> ring;
        if (radii[i] <= 0) {
            ring.push_back(m.addVertex(path[i]));
        } else {
            for (int j = 0; j < segments; ++j) {
                const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                ring.push_back(
                    m.addVertex(path[i] + (normal * std::cos(a) + binormal * std::sin(a)) * radii[i]));
            }
        }
        rings.push_back(ring);
    }
    skinRings(m, rings, 1u);
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const std::size_t i = end == 0 ? 0 : n - 1;
            // A ring that shrank to one vertex is already closed.
            if (rings[i].size() == 1) {
                continue;
            }
            const Vec3 out = end == 0 ? -tangent[0] : tangent[n - 1];
            // The disc gets a new centre but shares the rim with the wall; its own smoothing bit
            // makes the edge hard.
            const std::uint32_t centre = m.addVertex(path[i]);
            const std::uint32_t bit = end == 0 ? 2u : 4u;
            for (std::size_t j = 0; j < rings[i].size(); ++j) {
                const float a0 = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                const float a1 = 2.0f * kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
                addTriangleFacing(
                    m, centre, rings[i][j], rings[i][(j + 1) % rings[i].size()],
                    {Vec2{0.5f, 0.5f}, Vec2{0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
                     Vec2{0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}},
                    out, bit);
            }
        }
    }
    return m;
}

// The rings may run either way round, as long as all agree, because skinRings() turns the result
// by its volume. Sizes such as 1, 8, 8, 1 are accepted, while 8 followed by 6 throws.
Mesh loft(const std::vector<std::vector<Vec3>>& rings) {
    if (rings.size() < 2) {
        throw std::invalid_argument("loft: needs two rings");
    }
    std::size_t around = 0;
    for (const auto& r : rings) {
        if (r.size() != 1) {
            if (around != 0 && r.size() != around) {
                throw std::invalid_argument("loft: rings must have equal point counts");
            }
            around = r.size();
        }
    }
    Mesh m;
    std::vector<std::vector<std::uint32_t>> ids;
    for (const auto& r : rings) {
        std::vector<std::uint32_t> ring;
        for (Vec3 p : r) {
            ring.push_back(m.addVertex(p));
        }
        ids.push_back(ring);
    }
    skinRings(m, ids, 1u);
    return m;
}

Mesh heightField(Vec2 size, int cellsX, int cellsZ, const std::function<float(float, float)>& height) {
    if (cellsX < 1 || cellsZ < 1) {
        throw std::invalid_argument("heightField: needs at least one cell");
    }
    Mesh m;
    // Must match the order in which the loop below adds vertices, z fastest. With two cells in z a
    // column holds three vertices, so i = 1, k = 2 is number 5.
    auto id = [&](int i, int k) { return static_cast<std::uint32_t>(i * (cellsZ + 1) + k); };
    for (int i = 0; i <= cellsX; ++i) {
        for (int k = 0; k <= cellsZ; ++k) {
            const float x = -size.x * 0.5f + size.x * static_cast<float>(i) / static_cast<float>(cellsX);
            const float z = -size.y * 0.5f + size.y * static_cast<float>(k) / static_cast<float>(cellsZ);
            m.addVertex({x, height(x, z), z});
        }
    }
    for (int i = 0; i < cellsX; ++i) {
        for (int k = 0; k < cellsZ; ++k) {
            auto uv = [&](int a, int b) {
                return Vec2{static_cast<float>(a) / static_cast<float>(cellsX),
                            1.0f - static_cast<float>(b) / static_cast<float>(cellsZ)};
            };
            // Going along +z first and then +x makes the face look up, so no direction test is
            // needed.
            addQuadOrdered(m, id(i, k), id(i, k + 1), id(i + 1, k + 1), id(i + 1, k),
                           {uv(i, k), uv(i, k + 1), uv(i + 1, k + 1), uv(i + 1, k)}, 1u);
        }
    }
    return m;
}

Mesh strip(const std::vector<Vec3>& centre, const std::vector<float>& widths, Vec3 side, Vec3 up) {
    if (centre.size() < 2 || widths.size() != centre.size()) {
        throw std::invalid_argument("strip: needs two points and one width per point");
    }
    Mesh m;
    const std::size_t n = centre.size();
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        along[i] = along[i - 1] + length(centre[i] - centre[i - 1]);
    }
    std::vector<std::uint32_t> left, right;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 t = normalize(centre[std::min(i + 1, n - 1)] - centre[i > 0 ? i - 1 : 0]);
        // Takes out the part of `side` that runs along the line, so the width is laid square to
        // the strip. `side` must not be parallel to the line at any point.
        const Vec3 s = normalize(side - t * dot(t, side));
        const float h = widths[i] * 0.5f;
        if (h <= 0) {
            // Both edges share this vertex, so one triangle of each adjoining quad collapses and
            // is dropped, leaving a pointed end.
            const std::uint32_t tip = m.addVertex(centre[i]);
            left.push_back(tip);
            right.push_back(tip);
        } else {
            left.push_back(m.addVertex(centre[i] - s * h));
            right.push_back(m.addVertex(centre[i] + s * h));
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float v0 = along[i] / along.back(), v1 = along[i + 1] / along.back();
        // Each triangle is turned towards `up` by itself, so `up` has to stay on the same side
        // along the whole strip.
        addTriangleFacing(m, left[i], right[i], right[i + 1], {Vec2{0, v0}, Vec2{1, v0}, Vec2{1, v1}}, up,
                          1u);
        addTriangleFacing(m, left[i], right[i + 1], left[i + 1], {Vec2{0, v0}, Vec2{1, v1}, Vec2{0, v1}}, up,
                          1u);
    }
    return m;
}

}  // namespace assets::models
