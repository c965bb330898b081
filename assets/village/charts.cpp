/*
 * Cuts part meshes into flat charts and packs those charts into shared light-map pages. A part
 * goes one of two ways: its first coordinates scaled to texels, or a flat projection along the
 * nearest axis, which also catches groups that the first way cannot lay flat. Both ways group
 * connected faces, let finish set origin and rectangle, and test the result with trianglesOverlap.
 * layOutLightMaps then places the charts on page skylines and writes the second coordinates into
 * the faces of the parts it was given.
 */
#include "assets/village/charts.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace assets::village {

namespace {

// Added on both sides, so a chart's rectangle grows by 3 texels each way before rounding.
constexpr float kMargin = 1.5f;  // texels round a chart's faces inside its rectangle

// Follows parents to the representative of a set, which is the entry that is its own parent. Each
// step also links i to its grandparent, so later walks over the same chain are shorter.
std::uint32_t root(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Picks the axis with the largest normal component: 0 and 1 are +x and -x, 2 and 3 are +y and -y,
// 4 and 5 are +z and -z. Ties go to y first, then x, and a zero normal yields 2.
int sideOf(Vec3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) {
        return n.y >= 0 ? 2 : 3;
    }
    if (ax >= az) {
        return n.x >= 0 ? 0 : 1;
    }
    return n.z >= 0 ? 4 : 5;
}

// Drops the axis that `side` faces and keeps the other two at world scale. A slanted face is
// foreshortened: at 45 degrees one direction keeps about 0.71 of its length. Opposite sides of an
// axis differ by one flipped coordinate.
Vec2 project(Vec3 p, int side) {
    switch (side) {
        case 0:
            return {-p.z, -p.y};
        case 1:
            return {p.z, -p.y};
        case 2:
            return {p.x, -p.z};
        case 3:
            return {p.x, p.z};
        case 4:
            return {p.x, -p.y};
        default:
            return {-p.x, -p.y};
    }
}

// Groups of faces joined through shared positions; `key` must match as well.
template <typename Key>
std::vector<std::vector<std::uint32_t>> components(const Mesh& m, const std::vector<std::uint32_t>& faces,
                                                   Key key) {
    // Union-find over positions in `faces`, not over mesh face numbers; the numbers are put back
    // when the groups are filled.
    std::vector<std::uint32_t> parent(faces.size());
    std::iota(parent.begin(), parent.end(), 0u);
    std::vector<std::int64_t> owner(m.positions.size(), -1);
    std::vector<std::vector<std::uint32_t>> byPosition(m.positions.size());
    for (std::uint32_t i = 0; i < faces.size(); ++i) {
        for (std::uint32_t c : m.faces[faces[i]].corner) {
            byPosition[c].push_back(i);
        }
    }
    for (const auto& around : byPosition) {
        // Joins each face to the first earlier one at this position with an equal key. One link is
        // enough, because earlier faces with that key are already joined here. With keys 2, 4, 2
        // the third face joins the first and the second stays apart. One shared corner suffices;
        // no shared edge is needed.
        for (std::size_t a = 1; a < around.size(); ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                if (key(faces[around[a]]) == key(faces[around[b]])) {
                    parent[root(parent, around[a])] = root(parent, around[b]);
                    break;
                }
            }
        }
    }
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<std::int64_t> groupOf(faces.size(), -1);
    for (std::uint32_t i = 0; i < faces.size(); ++i) {
        const std::uint32_t r = root(parent, i);
        // Groups are numbered as their first face turns up, so their order follows `faces` and not
        // which entry became the root.
        if (groupOf[r] < 0) {
            groupOf[r] = static_cast<std::int64_t>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(groupOf[r])].push_back(faces[i]);
    }
    return groups;
}

// Moves the corners so the chart starts at the margin, and sizes its rectangle.
Chart finish(std::vector<std::uint32_t> faces, std::vector<std::array<Vec2, 3>> corners) {
    // Bounds start inverted so the first corner replaces them. There must be at least one face;
    // components meets this, as it opens a group only to put a face in it.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const auto& tri : corners) {
        for (Vec2 c : tri) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
    }
    // Too big for a page: the chart is shrunk to fit (its texels grow coarser).
    const float limit = static_cast<float>(kChartPageSize - 4 * kGutter) - 2 * kMargin;
    // The limit is 1024 - 16 - 3 = 1005 texels, so a chart 2010 wide is halved and its rectangle
    // becomes 1008. Both axes share the factor, which keeps the proportions. The 1e-6 avoids a
    // division by zero for a chart without extent.
    const float shrink = std::min(1.0f, limit / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f}));
    for (auto& tri : corners) {
        for (Vec2& c : tri) {
            c = (c - lo) * shrink + Vec2{kMargin, kMargin};
        }
    }
    // Whole texels first, then up to a multiple of the gutter, with one gutter as the least: 9.2
    // becomes 10, then 13 / 4 * 4 = 12.
    auto roundUp = [](float v) {
        const int n = static_cast<int>(std::ceil(v));
        return (std::max(n, kGutter) + kGutter - 1) / kGutter * kGutter;
    };
    Chart chart;
    chart.width = roundUp((hi.x - lo.x) * shrink + 2 * kMargin);
    chart.height = roundUp((hi.y - lo.y) * shrink + 2 * kMargin);
    chart.faces = std::move(faces);
    chart.corners = std::move(corners);
    return chart;
}

// Uses the facing side as the grouping key, so one projection serves a whole group. When a group
// overlaps itself, the function calls itself once per face; the size test ends that recursion,
// since a lone face is kept whatever the overlap test says.
void projectedCharts(const Part& part, const std::vector<std::uint32_t>& faces, std::vector<Chart>& out) {
    const Mesh& m = part.mesh;
    auto side = [&](std::uint32_t f) { return sideOf(m.faceNormal(m.faces[f])); };
    for (auto& group : components(m, faces, side)) {
        std::vector<std::array<Vec2, 3>> corners;
        for (std::uint32_t f : group) {
            const int s = side(f);
            std::array<Vec2, 3> tri;
            for (int k = 0; k < 3; ++k) {
                tri[k] = project(m.positions[m.faces[f].corner[k]], s) * (1.0f / part.texelSize);
            }
            corners.push_back(tri);
        }
        Chart c = finish(std::move(group), std::move(corners));
        if (trianglesOverlap(c.corners, c.width, c.height) && c.faces.size() > 1) {
            // A fold (a concave piece facing one way): each face alone.
            for (std::uint32_t f : c.faces) {
                projectedCharts(part, {f}, out);
            }
        } else {
            out.push_back(std::move(c));
        }
    }
}

// World units per unit of the first coordinates along u and v, averaged over the faces.
Vec2 unwrapScale(const Mesh& m, const std::vector<std::uint32_t>& faces) {
    // Solves each triangle's edges for the world vectors that one unit of u and of v span. If 0.25
    // of u covers 50 units, u scales by 200.
    double su = 0, sv = 0, weight = 0;
    for (std::uint32_t f : faces) {
        const models::Face& face = m.faces[f];
        const Vec3 e1 = m.positions[face.corner[1]] - m.positions[face.corner[0]];
        const Vec3 e2 = m.positions[face.corner[2]] - m.positions[face.corner[0]];
        const Vec2 d1 = face.uv0[1] - face.uv0[0], d2 = face.uv0[2] - face.uv0[0];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // Faces with no area in the coordinates would divide by zero. If no others exist, the
        // result is (0, 0), which sends the group to projection.
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        const Vec3 dPdu = (e1 * d2.y - e2 * d1.y) * (1.0f / det);
        const Vec3 dPdv = (e2 * d1.x - e1 * d2.x) * (1.0f / det);
        // The weight is the area in coordinate space, not in the world.
        const double area = std::fabs(det);
        su += models::length(dPdu) * area;
        sv += models::length(dPdv) * area;
        weight += area;
    }
    return weight > 0 ? Vec2{static_cast<float>(su / weight), static_cast<float>(sv / weight)} : Vec2{0, 0};
}

void unwrappedCharts(const Part& part, std::vector<Chart>& out) {
    const Mesh& m = part.mesh;
    std::vector<std::uint32_t> all(m.faces.size());
    std::iota(all.begin(), all.end(), 0u);
    // The constant key joins faces by shared positions alone, whichever way they face.
    for (auto& group : components(m, all, [](std::uint32_t) { return 0; })) {
        // World units per coordinate unit over world units per texel gives texels per coordinate
        // unit.
        const Vec2 s = unwrapScale(m, group) * (1.0f / part.texelSize);
        std::vector<std::array<Vec2, 3>> corners;
        for (std::uint32_t f : group) {
            std::array<Vec2, 3> tri;
            for (int k = 0; k < 3; ++k) {
                tri[k] = {m.faces[f].uv0[k].x * s.x, m.faces[f].uv0[k].y * s.y};
            }
            corners.push_back(tri);
        }
        // The group is copied here, not moved, because the projection below may still need it.
        Chart c = finish(group, std::move(corners));
        if (s.x <= 0 || s.y <= 0 || trianglesOverlap(c.corners, c.width, c.height)) {
            projectedCharts(part, group, out);
        } else {
            out.push_back(std::move(c));
        }
    }
}

// Twice the signed area of a, b, p: the sign tells on which side of the line a-b the point lies.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

bool trianglesOverlap(const std::vector<std::array<Vec2, 3>>& triangles, int width, int height) {
    // One byte per texel marks centres already taken. Triangles are clipped to the rectangle, so
    // anything outside it is not tested.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const auto& t : triangles) {
        const float area = edge(t[0], t[1], t[2]);
        if (std::fabs(area) < 1e-8f) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({t[0].x, t[1].x, t[2].x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({t[0].x, t[1].x, t[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({t[0].y, t[1].y, t[2].y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({t[0].y, t[1].y, t[2].y}))));
        // The threshold grows with the triangle, and a centre must lie beyond it from all three
        // edges. A centre on an edge shared by two neighbours thus counts for neither and reports
        // no false overlap.
        const float eps = 1e-4f * std::fabs(area);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Flips the edge signs for triangles wound the other way, so mirrored faces are
                // tested alike.
                const float s = area > 0 ? 1.0f : -1.0f;
                if (edge(t[0], t[1], p) * s > eps && edge(t[1], t[2], p) * s > eps &&
                    edge(t[2], t[0], p) * s > eps) {
                    std::uint8_t& c = covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)];
                    if (c != 0) {
                        return true;
                    }
                    c = 1;
                }
            }
        }
    }
    return false;
}

std::vector<Chart> chartsOf(const Part& part) {
    std::vector<Chart> out;
    if (part.charting == Charting::Unwrapped) {
        unwrappedCharts(part, out);
    } else {
        std::vector<std::uint32_t> all(part.mesh.faces.size());
        std::iota(all.begin(), all.end(), 0u);
        projectedCharts(part, all, out);
    }
    return out;
}

LightLayout layOutLightMaps(std::vector<Part>& parts) {
    LightLayout layout;
    layout.facePage.resize(parts.size());
    struct Placed {
        std::size_t part;
        Chart chart;
    };
    std::vector<Placed> charts;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        layout.facePage[p].assign(parts[p].mesh.faces.size(), 0);
        if (parts[p].ownPageSize > 0) {
            // The page index is read before the size is pushed, so it names the page about to be
            // added. Own pages therefore come before all shared ones.
            std::fill(layout.facePage[p].begin(), layout.facePage[p].end(),
                      static_cast<std::uint32_t>(layout.pageSizes.size()));
            layout.pageSizes.push_back(parts[p].ownPageSize);
            continue;
        }
        for (Chart& c : chartsOf(parts[p])) {
            charts.push_back({p, std::move(c)});
        }
    }
    layout.chartCount = static_cast<int>(charts.size());
    // Tallest first; the order is total so the layout is the same everywhere.
    std::vector<std::size_t> order(charts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Chart& ca = charts[a].chart;
        const Chart& cb = charts[b].chart;
        return ca.height != cb.height ? ca.height > cb.height
                                      : (ca.width != cb.width ? ca.width > cb.width : a < b);
    });
    // A skyline per page in steps of the gutter: each chart goes where it lies lowest (then
    // leftmost), so short charts fill in beside tall ones instead of under a shelf's ceiling.
    constexpr int P = kChartPageSize;
    // 255 columns of 4 texels, the first starting at texel 4 to keep the left border clear.
    constexpr int kColumns = (P - kGutter) / kGutter;
    std::vector<std::vector<int>> skylines;
    std::vector<std::uint32_t> pageOf;
    for (std::size_t i : order) {
        const Chart& c = charts[i].chart;
        // One column more than the chart covers, for the gutter on its right: a width of 12 takes
        // 4 columns. On the last columns this also keeps the right border clear.
        const int span = (c.width + kGutter) / kGutter;
        int page = -1, x = 0, y = 0;
        // Takes the first page with room, so earlier pages go on filling after later ones are
        // opened.
        for (std::size_t s = 0; s < skylines.size() && page < 0; ++s) {
            int bestY = P, bestX = -1;
            for (int col = 0; col + span <= kColumns; ++col) {
                // The chart must clear the highest column under it; any gap below that is not used
                // again.
                const int top =
                    *std::max_element(skylines[s].begin() + col, skylines[s].begin() + col + span);
                if (top < bestY) {
                    bestY = top;
                    bestX = col;
                }
            }
            if (bestX >= 0 && bestY + c.height + kGutter <= P) {
                page = static_cast<int>(s);
                x = kGutter + bestX * kGutter;
                y = bestY;
            }
        }
        // A new page needs no fit test: finish limits charts so that they fit an empty page with
        // its borders.
        if (page < 0) {
            skylines.emplace_back(kColumns, kGutter);
            pageOf.push_back(static_cast<std::uint32_t>(layout.pageSizes.size()));
            layout.pageSizes.push_back(P);
            page = static_cast<int>(skylines.size()) - 1;
            x = y = kGutter;
        }
        auto& sky = skylines[static_cast<std::size_t>(page)];
        const int col = (x - kGutter) / kGutter;
        // Raises every column under the chart, gutter included, so the next chart there starts a
        // gutter lower.
        std::fill(sky.begin() + col, sky.begin() + col + span, y + c.height + kGutter);
        Part& part = parts[charts[i].part];
        for (std::size_t f = 0; f < c.faces.size(); ++f) {
            models::Face& face = part.mesh.faces[c.faces[f]];
            for (int k = 0; k < 3; ++k) {
                // Texels on the page become fractions of it: a chart at 4 with a corner at 1.5
                // gives 5.5 / 1024.
                face.uv1[k] = {(static_cast<float>(x) + c.corners[f][k].x) / P,
                               (static_cast<float>(y) + c.corners[f][k].y) / P};
            }
            // Skyline numbers count shared pages only; pageOf turns them into indices of
            // pageSizes, which holds own pages as well.
            layout.facePage[charts[i].part][c.faces[f]] = pageOf[static_cast<std::size_t>(page)];
        }
    }
    return layout;
}

}  // namespace assets::village
