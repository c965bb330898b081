/*
 * Estimates how much light survives along a segment by multiplying what the triangles in its way
 * let through. The constructor sorts the triangles into a bounding-volume tree, with their centres
 * as temporary split keys, and queries only read the result. Nodes sit in one array with a left
 * child directly behind its parent, so an inner node stores just the index of the right one. The
 * query walks that array with its own stack, culling boxes before it tests triangles.
 */
#include "assets/village/ray_caster.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assets::village {

namespace {

constexpr std::uint32_t kLeafSize = 4;

Vec3 minOf(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 maxOf(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
float axis(Vec3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

// Distance along the ray to the triangle, or a negative value (Möller-Trumbore, both sides).
float hit(const Triangle& t, Vec3 o, Vec3 d) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    const Vec3 p = models::cross(d, e2);
    const float det = models::dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area. Testing its size, not its sign, lets both faces stop light.
    if (std::fabs(det) < 1e-12f) {
        return -1.0f;
    }
    const float inv = 1.0f / det;
    const Vec3 s = o - t.a;
    const float u = models::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) {
        return -1.0f;
    }
    const Vec3 q = models::cross(s, e1);
    const float v = models::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) {
        return -1.0f;
    }
    // Counted in lengths of `d`, so it is a distance only for a unit direction; negative when the
    // triangle lies behind the origin.
    return models::dot(e2, q) * inv;
}

bool slab(Vec3 lo, Vec3 hi, Vec3 o, Vec3 inv, float tmax) {
    float t0 = 0.0f, t1 = tmax;
    for (int a = 0; a < 3; ++a) {
        float n = (axis(lo, a) - axis(o, a)) * axis(inv, a);
        float f = (axis(hi, a) - axis(o, a)) * axis(inv, a);
        if (n > f) {
            std::swap(n, f);
        }
        t0 = n > t0 ? n : t0;
        t1 = f < t1 ? f : t1;
        // The strict comparison keeps boxes of zero thickness, such as those round a flat wall's
        // triangles.
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

}  // namespace

RayCaster::RayCaster(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
    if (triangles_.empty()) {
        return;
    }
    std::vector<Vec3> centres(triangles_.size());
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
        centres[i] = (triangles_[i].a + triangles_[i].b + triangles_[i].c) * (1.0f / 3.0f);
    }
    nodes_.reserve(triangles_.size() / 2 + 1);
    build(0, static_cast<std::uint32_t>(triangles_.size()), centres);
}

std::uint32_t RayCaster::build(std::uint32_t first, std::uint32_t count, std::vector<Vec3>& centres) {
    // An index, not a reference: the recursion appends to `nodes_` and may move it. Ten triangles
    // need 7 nodes, while the constructor asks room for 6.
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({});
    Vec3 lo = triangles_[first].a, hi = lo, clo = centres[first], chi = clo;
    for (std::uint32_t i = first; i < first + count; ++i) {
        for (Vec3 p : {triangles_[i].a, triangles_[i].b, triangles_[i].c}) {
            lo = minOf(lo, p);
            hi = maxOf(hi, p);
        }
        clo = minOf(clo, centres[i]);
        chi = maxOf(chi, centres[i]);
    }
    nodes_[index].lo = lo;
    nodes_[index].hi = hi;
    if (count <= kLeafSize) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    const Vec3 extent = chi - clo;
    const int a = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Median split; ties broken by index so the tree is the same on every run.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), first);
    const std::uint32_t half = count / 2;
    // Splitting by count leaves both halves filled even when all centres coincide: five triangles
    // give two and three.
    std::nth_element(order.begin(), order.begin() + half, order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const float cx = axis(centres[x], a), cy = axis(centres[y], a);
        return cx != cy ? cx < cy : x < y;
    });
    std::vector<Triangle> tris(count);
    std::vector<Vec3> cs(count);
    // Triangles and centres must move together, as deeper calls look both up by the same index.
    for (std::uint32_t i = 0; i < count; ++i) {
        tris[i] = triangles_[order[i]];
        cs[i] = centres[order[i]];
    }
    std::copy(tris.begin(), tris.end(), triangles_.begin() + first);
    std::copy(cs.begin(), cs.end(), centres.begin() + first);
    // The left half must be built first, so that its root lands at index + 1, where transmission
    // looks for it.
    build(first, half, centres);
    const std::uint32_t right = build(first + half, count - half, centres);
    nodes_[index].first = right;
    nodes_[index].count = 0;
    return index;
}

float RayCaster::transmission(Vec3 origin, Vec3 direction, float distance, std::uint32_t ignored) const {
    if (nodes_.empty()) {
        return 1.0f;
    }
    // A huge finite number replaces 1/0, since infinity times a zero offset would give NaN in
    // slab.
    auto inverse = [](float v) { return std::fabs(v) > 1e-20f ? 1.0f / v : (v >= 0 ? 1e20f : -1e20f); };
    const Vec3 inv{inverse(direction.x), inverse(direction.y), inverse(direction.z)};
    float through = 1.0f;
    // Each level down leaves at most one more node waiting, and halving a 32-bit count reaches the
    // leaves in about 30 levels, so 64 entries suffice.
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!slab(n.lo, n.hi, origin, inv, distance)) {
            continue;
        }
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = static_cast<std::uint32_t>(&n - nodes_.data()) + 1;
            continue;
        }
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
            if (triangles_[i].layer == ignored) {
                continue;
            }
            const float t = hit(triangles_[i], origin, direction);
            if (t > 0.0f && t < distance) {
                through *= 1.0f - triangles_[i].opacity;
                // With cards of opacity 0.6 the share falls to 0.4, 0.16, 0.064, 0.026 and 0.010,
                // so the fifth ends the walk with 0.
                if (through < 0.02f) {
                    return 0.0f;
                }
            }
        }
    }
    return through;
}

}  // namespace assets::village
