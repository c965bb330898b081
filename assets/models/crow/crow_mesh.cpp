/*
 * Assembles the crow from separately shaped parts: lofted rings for torso, beak and wing shell,
 * spheres for head and eyes, tubes for the legs, cards for the feathers. A part is shaped in model
 * space, mapped to its rectangle of the atlas, moved to its side if it has one, and bound to bones
 * looked up by name. crowMesh() appends them all, binds the beak and eyes itself, then welds the
 * whole and sets its material. Several parts overlap at their joints instead of sharing edges, so
 * moving one can open a gap.
 */
#include "assets/models/crow/crow_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/models/binding.hpp"
#include "assets/models/cards.hpp"
#include "assets/models/crow/crow_atlas.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/sections.hpp"
#include "assets/models/sides.hpp"

namespace assets::models {

namespace {

constexpr std::uint32_t kCreaseBit = 4;

// The first two numbers of a row are height and z, the last two the half sizes of the ring. Zero
// sizes in the first and last rows shrink the torso to a point at both ends.
Mesh body(const Skeleton& rig) {
    // From the vent under the tail to the top of the neck; the head sits over the neck's end.
    const std::vector<BodyRing> sections = {
        {8.7f, 10.2f, 0, 0},         {9.1f, 9.0f, 1.3f, 0.9f},    {9.6f, 7.6f, 2.5f, 1.9f},
        {10.3f, 5.8f, 3.4f, 2.9f},   {11.1f, 3.7f, 4.0f, 3.8f},   {12.1f, 1.3f, 4.3f, 4.4f},
        {13.4f, -1.0f, 4.4f, 4.4f},  {14.9f, -2.7f, 4.2f, 4.0f},  {16.4f, -3.8f, 3.7f, 3.4f},
        {17.9f, -4.6f, 3.05f, 3.0f}, {19.4f, -5.2f, 2.85f, 2.8f}, {20.9f, -5.8f, 2.8f, 2.8f},
        {22.4f, -6.3f, 2.6f, 2.55f}, {23.4f, -6.6f, 0, 0},
    };
    Mesh m = loft(sectionRings(sections, 18));
    intoRect(m, crow_atlas::kBody);
    // Only bones along the middle of the bird are listed, so a moving wing or leg does not drag
    // the torso's skin.
    bindByDistance(m, rig,
                   {rig.index("pelvis"), rig.index("spine"), rig.index("chest"), rig.index("neck"),
                    rig.index("throat"), rig.index("tail")},
                   2.2f);
    return m;
}

Mesh head(const Skeleton& rig) {
    Mesh m = sphere(1.0f, 18, 12);
    // Flat crown, forehead sloping into the beak, fuller cheeks.
    m.deform([](Vec3 p) {
        Vec3 q{p.x * 2.6f, p.y * 2.8f, p.z * 3.5f};
        if (q.y > 0) {
            q.y *= 0.86f;
        }
        // The drop is a product of forward distance and height, so it fades to zero at the middle
        // of the head and leaves no step there. For p = (0, 0.6, -0.8), y is 0.6 * 2.8 * 0.86 =
        // 1.445, less 0.55 * 0.8 * 0.6 = 0.264, giving 1.181.
        if (p.z < 0) {
            q.y -= 0.55f * (-p.z) * std::max(p.y, 0.0f);
        }
        return q + Vec3{0, 23.85f, -7.2f};
    });
    intoRect(m, crow_atlas::kHead);
    m.bind(rig.index("head"));
    return m;
}

// One mandible as rings along the beak: `upper` is rounded above a flat inner face, the lower one
// rounded below. The flat inner faces get a crease and the mouth's colour.
Mesh mandible(bool upper) {
    const float z0 = -9.2f, z1 = -14.2f;
    const float stations[] = {0.0f, 0.18f, 0.36f, 0.54f, 0.72f, 0.86f, 0.95f, 1.0f};
    std::vector<std::vector<Vec3>> rings;
    for (float s : stations) {
        const float z = z0 + (z1 - z0) * s;
        // The line of the mouth curves down from 23.3 at the base to 22.8 at the tip.
        const float gap = 23.3f - 0.5f * s * s;
        // The last station is a single point that closes the beak. The upper tip lies at 22.52 and
        // the lower at 22.68, so the upper one hooks over it.
        if (s >= 1.0f) {
            rings.push_back({{0, upper ? gap - 0.28f : gap - 0.12f, z}});
            continue;
        }
        const float w = (upper ? 1.3f : 1.18f) * std::pow(1.0f - s, 0.7f) + 0.05f;
        const float h =
            upper ? 1.75f * std::pow(1.0f - s, 0.8f) + 0.06f : 1.05f * std::pow(1.0f - s, 0.85f) + 0.05f;
        // The inner faces stay 0.04 apart, far more than the weld distance in crowMesh(), so the
        // closed beak's two halves remain separate.
        const float flat = upper ? gap + 0.02f : gap - 0.02f;
        std::vector<Vec3> ring;
        for (int a = 0; a <= 6; ++a) {
            const float phi = kPi * static_cast<float>(a) / 6.0f;
            ring.push_back({w * std::cos(phi), flat + (upper ? 1.0f : -1.0f) * h * std::sin(phi), z});
        }
        // The arc already holds both corners, so only three points at -w/2, 0 and w/2 are added.
        // Each ring before the tip thus has 7 + 3 = 10 points.
        for (int a = 1; a <= 3; ++a) {
            ring.push_back({-w + w * 0.5f * static_cast<float>(a), flat, z});
        }
        rings.push_back(ring);
    }
    Mesh m = loft(rings);
    intoRect(m, crow_atlas::kBeak);
    const Vec2 mouth = crow_atlas::kMouth.at(0.5f, 0.5f);
    // Must follow intoRect(), which would otherwise move the mouth's coordinates as well. A normal
    // within about 37 degrees of straight down (upper) or up (lower) selects a face, and its three
    // corners share one texture point, giving it a flat colour.
    for (Face& f : m.faces) {
        const Vec3 n = normalize(m.faceNormal(f));
        if ((upper ? -n.y : n.y) > 0.8f) {
            f.smoothing = kCreaseBit;
            f.uv0 = {mouth, mouth, mouth};
            f.uv1 = f.uv0;
        }
    }
    return m;
}

Mesh eye(float sx) {
    Mesh m = sphere(0.62f, 12, 8);
    intoRect(m, crow_atlas::kEye);
    // The top pole (v = 0, the pupil) looks out to the side and a little forward.
    m.rotate(axisAngle({0, 0, 1}, -90.0f * sx)).rotate(axisAngle({0, 1, 0}, 22.0f * sx));
    // The turns are about the origin, so the eye is moved to its place only after them.
    m.translate({2.0f * sx, 24.65f, -8.5f});
    return m;
}

Mesh wing(const Skeleton& rig, float sx) {
    Mesh all;
    // Shapes below are written for the +x side. Each is placed before it is bound, because binding
    // by distance has to measure against the bones of its own side.
    auto place = [sx](Mesh& m) { onSide(m, sx); };
    const std::uint32_t upperarm = rig.index(sided("upperarm", sx)),
                        forearm = rig.index(sided("forearm", sx)), hand = rig.index(sided("hand", sx)),
                        primaries = rig.index(sided("primaries", sx));
    // Primaries first (innermost layer), their tips reaching past the secondaries.
    for (int i = 0; i < 7; ++i) {
        const float k = static_cast<float>(i) / 6.0f;
        const Vec3 root{3.95f - 0.1f * k, 11.9f - 1.3f * k, 3.4f + 2.4f * k};
        const Vec3 tip{2.0f - 0.75f * k, 6.4f - 2.3f * k, 14.8f + 4.2f * k};
        // Each feather is shifted a further 0.08 outwards so that neighbouring cards do not lie in
        // one plane.
        Mesh f = featherCard(root + Vec3{0.08f * static_cast<float>(i), 0, 0},
                             tip + Vec3{0.08f * static_cast<float>(i), 0, 0}, 2.1f, {1, 0.15f, 0}, 0.35f,
                             crow_atlas::kFlightFeather);
        place(f);
        bindBlend(f, hand, primaries, 0.25f + 0.75f * k);
        all.append(f);
    }
    // Secondaries over them, from the forearm back to the middle of the folded wing.
    for (int i = 0; i < 6; ++i) {
        const float k = static_cast<float>(i) / 5.0f;
        const Vec3 root{4.1f, 13.9f - 2.1f * k, 0.9f + 2.6f * k};
        const Vec3 tip{2.5f - 0.3f * k, 9.6f - 1.2f * k, 11.6f + 2.0f * k};
        // The extra 0.6 keeps this layer outside the primaries: its roots start at x = 4.7, while
        // the outermost primary root is at 3.85 + 0.48 = 4.33.
        Mesh f = featherCard(root + Vec3{0.6f + 0.07f * static_cast<float>(i), 0, 0},
                             tip + Vec3{0.62f + 0.07f * static_cast<float>(i), 0, 0}, 2.3f, {1, 0.2f, 0},
                             0.3f, crow_atlas::kFlightFeather);
        place(f);
        bindBlend(f, forearm, upperarm, 0.35f * (1.0f - k));
        all.append(f);
    }
    // The coverts: a thin shell over the roots of the flight feathers.
    struct Station {
        float z, y, x, halfHeight, halfThickness;
    };
    // Values are in the order z, y, x. The end stations have no height and become single points,
    // closing the shell.
    const Station st[] = {
        {-3.2f, 14.7f, 3.3f, 0, 0},       {-2.4f, 14.5f, 3.7f, 1.5f, 0.4f}, {-0.7f, 14.1f, 4.1f, 2.5f, 0.45f},
        {1.3f, 13.5f, 4.3f, 2.9f, 0.5f},  {3.4f, 12.7f, 4.3f, 2.9f, 0.45f}, {5.5f, 11.9f, 4.1f, 2.6f, 0.4f},
        {7.5f, 11.1f, 3.8f, 2.1f, 0.35f}, {9.2f, 10.5f, 3.5f, 1.4f, 0.3f},  {10.2f, 10.1f, 3.3f, 0, 0}};
    std::vector<std::vector<Vec3>> rings;
    for (const Station& s : st) {
        if (s.halfHeight <= 0) {
            rings.push_back({{s.x, s.y, s.z}});
            continue;
        }
        std::vector<Vec3> ring;
        for (int j = 0; j < 12; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / 12.0f;
            ring.push_back({s.x + s.halfThickness * std::cos(phi), s.y + s.halfHeight * std::sin(phi), s.z});
        }
        rings.push_back(ring);
    }
    Mesh shell = loft(rings);
    intoRect(shell, crow_atlas::kCoverts);
    place(shell);
    bindByDistance(shell, rig, {rig.index("chest"), upperarm, forearm, hand}, 2.6f);
    all.append(shell);
    return all;
}

Mesh tail(const Skeleton& rig) {
    Mesh all;
    const std::uint32_t centre = rig.index("tail"), left = rig.index("tail_fan_l"),
                        right = rig.index("tail_fan_r");
    constexpr int kFeathers = 12;
    // Outer pairs first, so that the middle pair lies on top.
    for (int rank = kFeathers / 2 - 1; rank >= 0; --rank) {
        for (float sx : {1.0f, -1.0f}) {
            // The half step leaves no feather on the centre line: k runs from 0.083 for the middle
            // pair to 0.917 for the outer one, or x = 0.19 to 2.11 on either side.
            const float k = (static_cast<float>(rank) + 0.5f) / (kFeathers / 2);
            const float x = sx * 2.3f * k;
            // The lift grows from 0.06 for the outer pair to 0.36 for the middle pair, which
            // stacks them.
            const Vec3 root{x * 0.25f, 8.9f + 0.06f * static_cast<float>(kFeathers / 2 - rank), 8.0f};
            const Vec3 tip{x, 1.3f + 0.55f * k * k + 0.06f * static_cast<float>(kFeathers / 2 - rank),
                           22.4f - 1.3f * k * k};
            Mesh f = featherCard(root, tip, 2.3f, {0, 0.87f, 0.49f}, -0.25f, crow_atlas::kTailFeather);
            // The factor 1.1 takes the outermost pair to 1.008, the far end of the blend towards
            // its fan bone.
            bindBlend(f, centre, sx > 0 ? left : right, smooth01(k * 1.1f));
            all.append(f);
        }
    }
    return all;
}

Mesh leg(const Skeleton& rig, float sx) {
    Mesh all;
    auto place = [sx](Mesh& m) { onSide(m, sx); };
    const std::uint32_t thigh = rig.index(sided("thigh", sx)), shank = rig.index(sided("shank", sx)),
                        foot = rig.index(sided("foot", sx));
    // Feathered thigh, tapering from the belly to the joint above the bare leg.
    Mesh trousers =
        tube({{1.75f, 10.2f, 1.9f}, {1.9f, 8.6f, 1.5f}, {1.95f, 7.0f, 1.15f}, {1.95f, 6.0f, 1.0f}},
             {1.55f, 1.4f, 0.95f, 0.0f}, 10, true);
    intoRect(trousers, crow_atlas::kBody);
    place(trousers);
    trousers.bind(thigh);
    all.append(trousers);
    // The bare leg.
    Mesh tarsus = tube({{1.95f, 6.4f, 1.0f},
                        {1.92f, 4.7f, 0.65f},
                        {1.86f, 2.9f, 0.3f},
                        {1.8f, 1.1f, 0.0f},
                        {1.8f, 0.55f, -0.1f}},
                       {0.5f, 0.44f, 0.4f, 0.38f, 0.4f}, 7, true);
    intoRect(tarsus, crow_atlas::kScales);
    place(tarsus);
    bindByDistance(tarsus, rig, {thigh, shank}, 2.0f);
    all.append(tarsus);
    // Three toes forward, one back, each with its claw.
    const Vec3 base{1.8f, 0.5f, -0.1f};
    const Vec3 tips[] = {
        {1.85f, 0.28f, -3.9f}, {1.05f, 0.28f, -3.0f}, {2.65f, 0.28f, -3.1f}, {1.8f, 0.28f, 2.7f}};
    for (const Vec3& tipPoint : tips) {
        const Vec3 d = tipPoint - base;
        const Vec3 mid = base + d * 0.55f + Vec3{0, 0.12f, 0};
        Mesh toe = tube({base, mid, tipPoint}, {0.3f, 0.24f, 0.15f}, 6, true);
        intoRect(toe, crow_atlas::kScales);
        place(toe);
        toe.bind(foot);
        all.append(toe);
        // Flattened so that the claw's droop comes from the y offsets alone. Its point ends at
        // 0.28 - 0.25 = 0.03, just above the ground at y = 0.
        const Vec3 dir = normalize(Vec3{d.x, 0, d.z});
        Mesh claw = tube({tipPoint - dir * 0.1f, tipPoint + dir * 0.35f + Vec3{0, -0.05f, 0},
                          tipPoint + dir * 0.6f + Vec3{0, -0.25f, 0}},
                         {0.13f, 0.09f, 0.0f}, 5, true);
        intoRect(claw, crow_atlas::kClaw);
        place(claw);
        claw.bind(foot);
        all.append(claw);
    }
    return all;
}

}  // namespace

Mesh crowMesh(const Skeleton& rig) {
    Mesh crow;
    crow.append(body(rig));
    crow.append(head(rig));
    Mesh upper = mandible(true);
    // The two halves of the beak come back unbound. The upper follows the head and the lower the
    // jaw, so turning the jaw bone opens the beak.
    upper.bind(rig.index("head"));
    crow.append(upper);
    Mesh lower = mandible(false);
    lower.bind(rig.index("jaw"));
    crow.append(lower);
    for (float sx : {1.0f, -1.0f}) {
        Mesh e = eye(sx);
        e.bind(rig.index("head"));
        crow.append(e);
        crow.append(wing(rig, sx));
        crow.append(leg(rig, sx));
    }
    crow.append(tail(rig));
    // Welding and the material come after the last append so that they reach every part.
    crow.weld(1e-4f);
    crow.setMaterial(0);
    return crow;
}

}  // namespace assets::models
