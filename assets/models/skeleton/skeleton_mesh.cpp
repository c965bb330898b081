/*
 * Builds a human skeleton from tubes, spheres and boxes placed directly in the rig's rest pose,
 * facing -z. Each piece takes its atlas rectangle as it is made, is mirrored if it belongs to the
 * right side, and is bound whole to one bone, so it moves rigidly with no blending at the joints.
 * The bound pieces are then appended into one mesh. The bone names used here must exist in the
 * rig, or its index() throws.
 */
#include <cmath>

#include "assets/models/primitives.hpp"
#include "assets/models/sides.hpp"
#include "assets/models/skeleton/skeleton_parts.hpp"
#include "assets/models/skull/skull_parts.hpp"

namespace assets::models {

namespace {

// A limb bone from `a` to `b`, thick at the joints.
Mesh longBone(Vec3 a, Vec3 b, float r) {
    // The ends are twice as thick as the middle, and the swelling is confined to the outer 7% of
    // the length: a radius of 2 gives 3.2 at the joint, 2.1 just inside it and 1.6 halfway.
    const Vec3 d = b - a;
    Mesh m = tube({a, a + d * 0.07f, a + d * 0.5f, b - d * 0.07f, b},
                  {r * 1.6f, r * 1.05f, r * 0.8f, r * 1.05f, r * 1.6f}, 6, true);
    return intoRect(m, skel_atlas::kBone);
}

Mesh rod(const std::vector<Vec3>& path, float r, const AtlasRect& rect) {
    Mesh m = tube(path, std::vector<float>(path.size(), r), 5, true);
    return intoRect(m, rect);
}

// The skull of the skull model at a man's size, its sockets and nose dark.
Mesh head() {
    Mesh m = sphere(1.0f, 14, 10);
    m.deform(craniumShape);
    intoRect(m, skel_atlas::kBone);
    for (Face& f : m.faces) {
        const Vec3 c =
            (m.positions[f.corner[0]] + m.positions[f.corner[1]] + m.positions[f.corner[2]]) / 3.0f;
        // Judged by the face's centre, and only on the front of the skull. Taking |x| lets one
        // circle of radius 4 round (5.2, 0.8) serve both sockets; the smaller circle below, on the
        // middle line, is the nose.
        const bool socket = c.z < -8 && (std::hypot(std::abs(c.x) - 5.2f, c.y - 0.8f) < 4.0f ||
                                         std::hypot(c.x, c.y + 5) < 2.2f);
        if (socket) {
            // All corners share one texture point, so the face takes a single flat colour.
            f.uv0 = {skel_atlas::kHollow, skel_atlas::kHollow, skel_atlas::kHollow};
            f.uv1 = f.uv0;
        }
    }
    return m;
}

Mesh jaw() {
    // One bent rod from hinge to hinge round the chin, in the same units as the cranium, so the
    // two must be scaled together.
    Mesh m = rod({{8.4f, -5, 3},
                  {9.2f, -12.5f, 3},
                  {7.4f, -15, -3.5f},
                  {0, -16.2f, -10.5f},
                  {-7.4f, -15, -3.5f},
                  {-9.2f, -12.5f, 3},
                  {-8.4f, -5, 3}},
                 1.6f, skel_atlas::kBone);
    return m;
}

Mesh spine(const Skeleton& rig) {
    Mesh all;
    struct Run {
        const char* bone;
        float y0, y1, z0, z1;
    };
    // Each run starts at the height and depth where the one before it ends, so the column is
    // unbroken at rest although its parts follow different bones.
    for (const Run& r :
         {Run{"spine", 97, 128, 5, 6}, Run{"chest", 128, 150, 6, 3.5f}, Run{"neck", 150, 159, 3.5f, 1}}) {
        std::vector<Vec3> path;
        std::vector<float> radii;
        // Rounding down and adding 2 keeps the rings less than 2.2 apart and guarantees at least
        // two, so n - 1 is never 0. The spine run is 31 long: 16 rings, about 2.07 apart.
        const int n = static_cast<int>((r.y1 - r.y0) / 2.2f) + 2;
        for (int i = 0; i < n; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(n - 1);
            path.push_back({0, r.y0 + (r.y1 - r.y0) * k, r.z0 + (r.z1 - r.z0) * k});
            // Alternating thick and thin rings give the beaded look of vertebrae.
            radii.push_back(i % 2 == 0 ? 2.0f : 1.3f);
        }
        Mesh m = tube(path, radii, 6, true);
        intoRect(m, skel_atlas::kRibs);
        m.bind(rig.index(r.bone));
        all.append(m);
    }
    return all;
}

Mesh ribcage(const Skeleton& rig) {
    Mesh all;
    for (int i = 0; i < 6; ++i) {
        const float y0 = 146.0f - 4.3f * static_cast<float>(i);
        // The sine bulges the cage in the middle: the half width is about 11.6 at the top rib, 13
        // at the third and 10.9 at the lowest.
        const float w = 9.5f + 3.5f * std::sin(kPi * (static_cast<float>(i) + 1.5f) / 7.5f);
        const float reach = i < 4 ? 1.0f : 0.7f;  // the lowest ribs stop short of the breastbone
        for (float sx : {1.0f, -1.0f}) {
            // The path runs from beside the spine, round the flank and forward, sinking as it
            // goes. At full reach the top rib ends at x = 2.3, z = -9.5, close to the breastbone;
            // the fifth, at 0.7, ends at x = 5.3, z = -6.65.
            Mesh rib =
                rod({{1.5f, y0, 5},
                     {w * 0.8f, y0 - 1.5f, 4},
                     {w, y0 - 3.5f, -1},
                     {w * 0.85f, y0 - 5.5f, -6 * reach},
                     {w * (1.0f - 0.8f * reach), y0 - 6.5f - static_cast<float>(i) * 0.5f, -9.5f * reach}},
                    0.75f, skel_atlas::kRibs);
            all.append(onSide(rib, sx));
        }
    }
    all.append(rod({{0, 146, -9.5f}, {0, 134, -10.5f}, {0, 124, -10}}, 1.3f, skel_atlas::kBone));
    for (float sx : {1.0f, -1.0f}) {
        Mesh clavicle = rod({{1.5f, 146.5f, -9}, {9, 148, -6}, {16, 147.5f, 0}}, 0.8f, skel_atlas::kBone);
        all.append(onSide(clavicle, sx));
        // The shoulder blade, flat on the back.
        Mesh blade = sphere(1.0f, 6, 4);
        // Scale and turn come before the move because they act about the origin; the other order
        // would shift the blade off its place.
        blade.scale({4.5f, 6.5f, 1.0f}).rotate(axisAngle({0, 0, 1}, 15)).translate({9, 139, 7});
        intoRect(blade, skel_atlas::kRibs);
        all.append(onSide(blade, sx));
    }
    all.bind(rig.index("chest"));
    return all;
}

Mesh pelvis(const Skeleton& rig) {
    Mesh all;
    for (float sx : {1.0f, -1.0f}) {
        Mesh wing = sphere(1.0f, 8, 5);
        wing.scale({6.0f, 6.5f, 2.2f})
            .rotate(axisAngle({0, 1, 0}, -35))
            .rotate(axisAngle({0, 0, 1}, -20))
            .translate({7.5f, 100, 1.5f});
        intoRect(wing, skel_atlas::kBone);
        all.append(onSide(wing, sx));
    }
    // This piece crosses the middle line and is symmetric already, so it is not mirrored.
    Mesh ring =
        tube({{-8, 93, -3}, {-3, 91, -6}, {3, 91, -6}, {8, 93, -3}}, {1.8f, 1.5f, 1.5f, 1.8f}, 6, true);
    intoRect(ring, skel_atlas::kBone);
    all.append(ring);
    Mesh sacrum = sphere(1.0f, 6, 4);
    sacrum.scale({3.5f, 5.0f, 2.0f}).translate({0, 98, 5});
    intoRect(sacrum, skel_atlas::kRibs);
    all.append(sacrum);
    all.bind(rig.index("pelvis"));
    return all;
}

Mesh arm(const Skeleton& rig, float sx) {
    // Each segment is mirrored and bound while still a mesh of its own, since bind() gives the
    // whole mesh to one bone; only then are the segments joined.
    Mesh upper = longBone({17, 146, 1}, {19, 118, 1}, 1.4f);
    onSide(upper, sx).bind(rig.index(sided("upperarm", sx)));
    // Two thin bones side by side share the forearm's joint and turn as one.
    Mesh fore = longBone({18.2f, 118, 1}, {19.4f, 93.5f, -1}, 0.9f);
    fore.append(longBone({19.8f, 118, 1}, {20.8f, 93.5f, -1}, 0.8f));
    onSide(fore, sx).bind(rig.index(sided("forearm", sx)));
    Mesh hand = box({4.5f, 6, 1.5f});
    hand.translate({20, 89, -1.5f});
    intoRect(hand, skel_atlas::kRibs);
    for (int f = 0; f < 4; ++f) {
        const float x = 18.3f + 1.15f * static_cast<float>(f);
        hand.append(rod({{x, 86.5f, -1.5f}, {x, 83, -2.2f}, {x, 80.5f, -3.2f}}, 0.45f, skel_atlas::kRibs));
    }
    hand.append(rod({{17.8f, 90, -2.5f}, {17, 87, -4}}, 0.5f, skel_atlas::kRibs));
    onSide(hand, sx).bind(rig.index(sided("hand", sx)));
    Mesh all;
    return all.append(upper).append(fore).append(hand);
}

Mesh leg(const Skeleton& rig, float sx) {
    Mesh thigh = longBone({9, 93, 0}, {10, 50, 0}, 2.0f);
    onSide(thigh, sx).bind(rig.index(sided("thigh", sx)));
    Mesh shin = longBone({10, 50, 0}, {10, 8, 2}, 1.7f);
    shin.append(longBone({12, 48, 1.5f}, {11.8f, 9, 3}, 0.7f));
    onSide(shin, sx).bind(rig.index(sided("shin", sx)));
    Mesh foot = sphere(1.0f, 8, 5);
    // The sole stretches from z = 4 at the heel to z = -12, and the toes start inside it at z =
    // -10, leaving no gap.
    foot.scale({3.5f, 2.0f, 8.0f}).translate({10, 3.0f, -4});
    intoRect(foot, skel_atlas::kRibs);
    for (int t = 0; t < 4; ++t) {
        const float x = 8.2f + 1.3f * static_cast<float>(t);
        foot.append(rod({{x, 1.8f, -10}, {x, 1.2f, -13}, {x, 0.8f, -15}}, 0.6f, skel_atlas::kRibs));
    }
    onSide(foot, sx).bind(rig.index(sided("foot", sx)));
    Mesh all;
    return all.append(thigh).append(shin).append(foot);
}

}  // namespace

Mesh boneFigure(const Skeleton& rig) {
    Mesh skull = head();
    // The jaw joins before the scaling below, so both shrink and rise together: the chin, at y =
    // -16.2, ends up near 157.
    skull.append(jaw());
    // The skull model's cranium is 35 high; a man's is about 23 with the jaw.
    skull.scale(0.62f).translate({0, 167, -1}).bind(rig.index("head"));
    Mesh m = skull;
    m.append(spine(rig)).append(ribcage(rig)).append(pelvis(rig));
    for (float sx : {1.0f, -1.0f}) {
        m.append(arm(rig, sx)).append(leg(rig, sx));
    }
    m.setMaterial(0);
    return m;
}

Mesh spade(Vec3 grip) {
    // Handle from the grip down to the blade, which stands on the ground.
    const Vec3 foot{grip.x + 4, 0, grip.z - 6};
    // Points up the handle, so distances along it are measured from the ground.
    const Vec3 along = normalize(grip - foot);
    const Vec3 shaftBottom = foot + along * 26.0f;
    Mesh m = rod({grip + along * 6.0f, shaftBottom}, 1.3f, skel_atlas::kWood);
    m.append(rod({grip + along * 6.0f + Vec3{-4, 0, 0}, grip + along * 6.0f + Vec3{4, 0, 0}}, 1.1f,
                 skel_atlas::kWood));
    Mesh blade = box({13, 24, 1.0f});
    intoRect(blade, skel_atlas::kIron);
    // Leans the upright blade with the shaft; atan2 gives radians, while axisAngle takes degrees.
    // A grip 90 high gives about 3.8.
    const float tilt = std::atan2(along.z, along.y) * 180.0f / kPi;
    blade.rotate(axisAngle({1, 0, 0}, tilt)).translate(foot + along * 12.5f);
    m.append(blade);
    m.setMaterial(0);
    return m;
}

}  // namespace assets::models
