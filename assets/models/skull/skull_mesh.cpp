#include <algorithm>
#include <cmath>

#include "assets/models/binding.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/sides.hpp"
#include "assets/models/skull/skull_parts.hpp"
#include "world/world_layout.hpp"

namespace assets::models {

namespace {

float bump(float x, float centre, float width) {
    const float d = (x - centre) / width;
    return std::exp(-d * d);
}

// The brain case and the upper face from one sphere: long front to back, narrowing into the
// cheeks and the upper jaw at the front below the eyes.
}  // namespace

Vec3 craniumShape(Vec3 p) {
    Vec3 q{p.x * 11.8f, p.y * 12.5f + 4.5f, p.z * 15.0f + 0.5f};
    const float front = smooth01(-p.z * 1.6f);
    const float below = smooth01(-p.y * 1.8f);
    // The face below the brow: narrower, reaching down to the upper teeth.
    q.x *= 1.0f - 0.32f * front * below;
    q.y -= 6.0f * front * below * below;
    // The back of the head curves in above the neck.
    q.y += 3.0f * smooth01(p.z * 2.0f) * below;
    // A ridge over the eyes and cheekbones standing out under them.
    q.z -= 1.2f * front * bump(p.y, 0.22f, 0.12f);
    q.x *= 1.0f + 0.10f * front * bump(p.y, -0.25f, 0.15f);
    // Temples pinched in behind the brow.
    q.x *= 1.0f - 0.08f * bump(p.z, -0.35f, 0.25f) * bump(p.y, 0.1f, 0.3f);
    return q;
}

namespace {

// The brain case and the upper face from one sphere: long front to back, narrowing into the
// cheeks and the upper jaw at the front below the eyes.
Mesh cranium() {
    Mesh m = sphere(1.0f, kCraniumSegments, kCraniumRings);
    m.deform(craniumShape);
    intoRect(m, skull_atlas::kBone);
    return m;
}

// The lower jaw: a band taller than it is thick, from one hinge down to the angle, forward to the
// chin and back up the other side.
Mesh mandible() {
    // From the hinge down the back of the ramus to the angle, then along the body of the jaw,
    // rounding into a square chin.
    const Vec3 side[] = {{8.4f, -5.0f, 3.0f},   {9.2f, -12.0f, 3.2f},   {8.9f, -15.0f, -1.0f},
                         {7.2f, -16.0f, -6.0f}, {3.8f, -16.3f, -10.2f}, {0.0f, -16.2f, -11.6f}};
    const float halfHeight[] = {1.8f, 2.5f, 2.5f, 2.4f, 2.3f, 2.3f};
    constexpr int kSide = 6;
    std::vector<Vec3> path;
    std::vector<float> heights;
    for (int i = 0; i < kSide; ++i) {
        path.push_back(side[i]);
        heights.push_back(halfHeight[i]);
    }
    for (int i = kSide - 2; i >= 0; --i) {
        path.push_back({-side[i].x, side[i].y, side[i].z});
        heights.push_back(halfHeight[i]);
    }
    std::vector<std::vector<Vec3>> rings;
    rings.push_back({path.front() + Vec3{0, 0.6f, 0}});
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vec3 t = normalize(path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0]);
        const Vec3 across = normalize(cross(Vec3{0, 1, 0}, t));
        const Vec3 up = normalize(cross(t, across));
        std::vector<Vec3> ring;
        for (int j = 0; j < 8; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / 8.0f;
            ring.push_back(path[i] + across * (1.4f * std::cos(a)) + up * (heights[i] * std::sin(a)));
        }
        rings.push_back(ring);
    }
    rings.push_back({path.back() + Vec3{0, 0.6f, 0}});
    Mesh m = loft(rings);
    intoRect(m, skull_atlas::kJaw);
    // The rami are plates, not bars: a flat blade from each hinge down to the angle.
    for (float sx : {1.0f, -1.0f}) {
        Mesh ramus = sphere(1.0f, 8, 5);
        ramus.scale({1.0f, 4.8f, 3.4f}).rotate(axisAngle({1, 0, 0}, 12)).translate({8.9f, -9.0f, 1.8f});
        intoRect(ramus, skull_atlas::kJaw);
        m.append(onSide(ramus, sx));
    }
    return m;
}

// A band of teeth round the dental arch from y `top` (the gum) to `bottom` (the tips), facing
// out; `inset` pulls the arch in (the lower row sits inside the upper).
Mesh teethRow(float top, float bottom, float inset, bool upper) {
    Mesh m;
    constexpr int kStations = 13;
    std::uint32_t ids[kStations][2];
    for (int i = 0; i < kStations; ++i) {
        const float s = -1.0f + 2.0f * static_cast<float>(i) / (kStations - 1);
        const float x = (6.4f - inset) * s, z = -12.4f + inset + (8.6f - inset) * s * s;
        ids[i][0] = m.addVertex({x, top, z});
        ids[i][1] = m.addVertex({x, bottom, z});
    }
    const AtlasRect& r = skull_atlas::kTeeth;
    for (int i = 0; i + 1 < kStations; ++i) {
        const float u0 = static_cast<float>(i) / (kStations - 1),
                    u1 = static_cast<float>(i + 1) / (kStations - 1);
        const float ta = upper ? 0.0f : 1.0f, tb = upper ? 1.0f : 0.0f;
        // Clockwise seen from outside the arch.
        m.addQuad(ids[i][0], ids[i + 1][0], ids[i + 1][1], ids[i][1],
                  {r.at(u0, ta), r.at(u1, ta), r.at(u1, tb), r.at(u0, tb)});
    }
    // The arch's outside is where its centre of curvature is not: flip when the first face looks in.
    const Face& f = m.faces[0];
    const Vec3 mid = (m.positions[f.corner[0]] + m.positions[f.corner[1]] + m.positions[f.corner[2]]) / 3.0f;
    if (dot(m.faceNormal(f), mid - Vec3{0, mid.y, 0}) < 0) {
        m.flip();
    }
    m.setSmoothing(8);
    m.makeDoubleSided(16);
    return m;
}

// Pushes the front surface in round (cx, cy) to `depth` within `radius`; the texture paints the
// hollow dark at the same place.
void hollow(Mesh& m, float cx, float cy, float radius, float depth, float squashY) {
    for (Vec3& p : m.positions) {
        const float dx = (p.x - cx) / radius, dy = (p.y - cy) / (radius * squashY);
        const float r2 = dx * dx + dy * dy;
        if (p.z < -5.0f && r2 < 1.0f) {
            p.z += depth * (1.0f - r2) * (1.0f - r2);
        }
    }
}

}  // namespace

// The cheekbones: an arch each side from under the eye socket back to above the jaw's hinge, so
// that from the side the jaw hangs from the skull and not in the air below it.
Mesh cheekbones() {
    Mesh m;
    for (float sx : {1.0f, -1.0f}) {
        // Pointed at both ends, which lie inside the cranium.
        Mesh arch =
            tube({{5.6f, -3.9f, -9.8f}, {7.9f, -4.5f, -6.6f}, {8.9f, -4.8f, -2.0f}, {8.2f, -4.4f, 2.6f}},
                 {0.0f, 1.05f, 0.85f, 0.0f}, 6, true);
        intoRect(arch, skull_atlas::kJaw);
        m.append(onSide(arch, sx));
    }
    return m;
}

Mesh skullMesh(const Skeleton& rig) {
    Mesh head = cranium();
    head.append(cheekbones());
    Mesh upperTeeth = teethRow(-6.6f, -9.6f, 0.0f, true);
    head.append(upperTeeth).bind(rig.index("cranium"));
    Mesh jaw = mandible();
    jaw.append(teethRow(-12.4f, -9.5f, 0.7f, false)).bind(rig.index("jaw"));
    Mesh skull;
    skull.append(head).append(jaw);
    skull.weld(1e-4f);
    skull.setMaterial(0);
    return skull;
}

Placement skullPlacement() {
    return fitPlacement(skullMesh(skullSkeleton()), kSkullHeight);
}

// The sockets go in once the box is settled, so that they sit exactly where the scene puts the
// eye glows; hollowing only pushes inwards, so the box stays as it is.
void hollowFace(Mesh& skull) {
    for (const world::Point& eye : world::kSkullEyeOffsets) {
        hollow(skull, eye.x, eye.y, kSocketRadius, 3.0f, 0.95f);
    }
    hollow(skull, 0.0f, kNoseY, 1.8f, 1.5f, 1.5f);
}

}  // namespace assets::models
