/*
 * Turns light-map texels into points on the village's surfaces. Building the index works out a
 * normal for each face corner of each part; texelSamples then rasterises one page's faces in texel
 * units, keeping the nearest face per texel, and surfacePoint blends a chosen sample's corner
 * positions and normals. Samples name parts and faces by index, and the index holds the part list
 * by reference, so that list must outlive it and stay unchanged.
 */
#include "assets/village/texel_samples.hpp"

#include <algorithm>
#include <cmath>

namespace assets::village {

namespace {

// In texels. It both widens each face's search box and limits which samples are accepted, so the
// two stay in step.
constexpr float kReach = 2.0f;

// Twice the signed area of a, b, p; the sign follows the winding. Dividing by a face's own value
// cancels the sign, so mirrored charts work too.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Projects p on the segment and clamps to its ends; a segment of zero length gives a.
Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Starts each corner from the face's own normal and adds those of faces that use the same vertex
// index and share a smoothing bit. The normals are summed unnormalised, so their lengths act as
// weights.
std::vector<std::array<Vec3, 3>> cornerNormals(const Mesh& m) {
    std::vector<std::vector<std::uint32_t>> around(m.positions.size());
    std::vector<Vec3> faceNormal(m.faces.size());
    for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
        faceNormal[f] = m.faceNormal(m.faces[f]);
        for (std::uint32_t c : m.faces[f].corner) {
            around[c].push_back(f);
        }
    }
    std::vector<std::array<Vec3, 3>> out(m.faces.size());
    for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
        const models::Face& face = m.faces[f];
        const Vec3 own = models::normalize(faceNormal[f]);
        for (int k = 0; k < 3; ++k) {
            Vec3 sum = faceNormal[f];
            if (face.smoothing != 0) {
                for (std::uint32_t g : around[face.corner[k]]) {
                    // The -0.2 is a cosine, so faces turned more than about 101 degrees apart stay
                    // separate even when their smoothing bits match.
                    if (g != f && (m.faces[g].smoothing & face.smoothing) != 0 &&
                        models::dot(faceNormal[g], faceNormal[f]) >
                            -0.2f * models::length(faceNormal[g]) * models::length(faceNormal[f])) {
                        sum += faceNormal[g];
                    }
                }
            }
            const Vec3 n = models::normalize(sum);
            // Neighbours can cancel each other out; the face's own direction then stands in.
            out[f][k] = n == Vec3{0, 0, 0} ? own : n;
        }
    }
    return out;
}

}  // namespace

SurfaceIndex::SurfaceIndex(const std::vector<Part>& parts) : parts_(parts) {
    for (const Part& p : parts) {
        normals_.push_back(cornerNormals(p.mesh));
    }
}

std::vector<TexelSample> SurfaceIndex::texelSamples(const LightLayout& layout, std::uint32_t page,
                                                    int size) const {
    // Rows top first. Untouched texels keep part -1 and a huge distance, so the first face within
    // reach replaces them.
    std::vector<TexelSample> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const auto scale = static_cast<float>(size);
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const Mesh& m = parts_[p].mesh;
        for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
            if (layout.facePage[p][f] != page) {
                continue;
            }
            const models::Face& face = m.faces[f];
            const Vec2 a = face.uv1[0] * scale, b = face.uv1[1] * scale, c = face.uv1[2] * scale;
            const float area = edge(a, b, c);
            // A face with no area on the page has no usable weights, and the divisions below would
            // blow up.
            if (std::fabs(area) < 1e-9f) {
                continue;
            }
            // A face spanning x 10.3 to 12.6 searches columns 8 to 15, cut to the page. The box is
            // generous; the distance test below decides.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - kReach)));
            const int x1 =
                std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) + kReach)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - kReach)));
            const int y1 =
                std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) + kReach)));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    // Weights of corners b and c. For a (0,0), b (4,0), c (0,4) the area is 16,
                    // and q (1.5,0.5) gives 6/16 = 0.375 and 2/16 = 0.125, leaving 0.5 for a.
                    float w1 = edge(c, a, q) / area, w2 = edge(a, b, q) / area;
                    float distance = 0.0f;
                    // Outside the face, the texel takes the closest point on its outline. The
                    // clamps keep rounding from pushing the weights below 0 or their sum above 1.
                    if (w1 < 0 || w2 < 0 || w1 + w2 > 1) {
                        Vec2 best = closestOnSegment(q, a, b);
                        for (Vec2 e : {closestOnSegment(q, b, c), closestOnSegment(q, c, a)}) {
                            const Vec2 d0 = best - q, d1 = e - q;
                            if (d1.x * d1.x + d1.y * d1.y < d0.x * d0.x + d0.y * d0.y) {
                                best = e;
                            }
                        }
                        const Vec2 d = best - q;
                        distance = std::sqrt(d.x * d.x + d.y * d.y);
                        w1 = std::clamp(edge(c, a, best) / area, 0.0f, 1.0f);
                        w2 = std::clamp(edge(a, b, best) / area, 0.0f, 1.0f - w1);
                    }
                    TexelSample& s = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                         static_cast<std::size_t>(x)];
                    // Inside texels have distance 0, so they beat another face's rim. On a tie the
                    // earlier face stays.
                    if (distance <= kReach && distance < s.distance) {
                        s = {static_cast<std::int32_t>(p), f, w1, w2, distance};
                    }
                }
            }
        }
    }
    return out;
}

// Call this only for samples whose part is not -1, and with the part list the samples were made
// from.
SurfacePoint SurfaceIndex::surfacePoint(const TexelSample& s) const {
    const Part& part = parts_[static_cast<std::size_t>(s.part)];
    const models::Face& face = part.mesh.faces[s.face];
    const float w0 = 1.0f - s.b1 - s.b2;
    const Vec3 p = part.mesh.positions[face.corner[0]] * w0 + part.mesh.positions[face.corner[1]] * s.b1 +
                   part.mesh.positions[face.corner[2]] * s.b2;
    const auto& n = normals_[static_cast<std::size_t>(s.part)][s.face];
    Vec3 normal = models::normalize(n[0] * w0 + n[1] * s.b1 + n[2] * s.b2);
    if (normal == Vec3{0, 0, 0}) {
        normal = models::normalize(part.mesh.faceNormal(face));
    }
    return {static_cast<std::uint32_t>(s.part), s.face, p, normal};
}

}  // namespace assets::village
