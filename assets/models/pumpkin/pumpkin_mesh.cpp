/*
 * Models the pumpkin figure from lathed, tubed and leaf-card parts: a ribbed head with a stem, a
 * trunk of twisted vines, a base of roots and two arms. Each builder shapes its part in the rig's
 * rest position, places its texture in the atlas and binds it to bones looked up by name.
 * pumpkinMesh() then joins the bound parts into one welded mesh.
 */
#include <cmath>

#include "assets/models/binding.hpp"
#include "assets/models/cards.hpp"
#include "assets/models/pumpkin/pumpkin_parts.hpp"
#include "assets/models/sides.hpp"

namespace assets::models {

// The first and last points lie on the axis, so lathe() closes the head with poles. The outline
// rises to 196 and falls back to 191 in the middle, which makes the dent for the stem.
const std::vector<ProfilePoint>& pumpkinHeadProfile() {
    static const std::vector<ProfilePoint> profile = {{0, 133},  {16, 135}, {31, 141}, {40, 152}, {44, 165},
                                                      {41, 179}, {32, 190}, {17, 196}, {6, 194},  {0, 191}};
    return profile;
}

// Scales the radius at angle `a` between 0.93 in a groove and 1 on top of a rib. The square root
// makes the cosine drop steeply near zero, which gives narrow grooves between broad ribs.
float pumpkinRibs(float a) {
    return 0.93f + 0.07f * std::sqrt(std::abs(std::cos(0.5f * kPumpkinRibs * a)));
}

namespace {

Mesh head(const Skeleton& rig) {
    Mesh m = lathe(pumpkinHeadProfile(), 32);
    m.deform([](Vec3 p) {
        // The angle is taken as in lathe(), from +x towards +z; height stays untouched, so the
        // profile's y values still hold after the ribs are pressed in.
        const float k = pumpkinRibs(std::atan2(p.z, p.x));
        return Vec3{p.x * k, p.y, p.z * k};
    });
    intoRect(m, pumpkin_atlas::kSkin);
    // The carved mouth's half of the face hangs on the jaw.
    const std::uint32_t h = rig.index("head"), jaw = rig.index("jaw");
    // The first ramp runs from y = 160 down to 150, the second from z = -10 forward to -25. Their
    // product keeps the back of the head and everything above the mouth off the jaw.
    bindBlendBy(m, h, jaw,
                [](Vec3 p) { return smooth01((160.0f - p.y) / 10.0f) * smooth01((-p.z - 10.0f) / 15.0f); });
    return m;
}

Mesh stem(const Skeleton& rig) {
    // Starts at y = 188, below the dent's floor at 191, so no gap shows round its foot.
    Mesh m = tube({{0, 188, 0}, {1, 198, 1}, {5, 207, 3}, {11, 212, 4}}, {6, 5, 4, 3}, 7, true);
    intoRect(m, pumpkin_atlas::kStem);
    m.bind(rig.index("head"));
    return m;
}

// A leaf from `root` to `tip`, its face towards `outward`.
Mesh leaf(Vec3 root, Vec3 tip, float width, Vec3 outward, bool shaded) {
    return featherCard(root, tip, width, outward, width * 0.15f,
                       shaded ? pumpkin_atlas::kLeafDark : pumpkin_atlas::kLeaf, 8, 16);
}

// Three vines twisting round each other from the roots to the shoulders.
Mesh trunk(const Skeleton& rig) {
    Mesh all;
    for (int v = 0; v < 3; ++v) {
        std::vector<Vec3> path;
        std::vector<float> radii;
        for (int i = 0; i <= 10; ++i) {
            const float k = static_cast<float>(i) / 10.0f;
            // The vines start a third of a turn apart, and each winds 0.45 of a turn, or 162
            // degrees, on its way up.
            const float a = 2.0f * kPi * (static_cast<float>(v) / 3.0f + 0.45f * k);
            // Distance from the axis: 19 at the ground, 20 halfway up and 11 at the top, so the
            // trunk bulges slightly before it narrows.
            const float r = 19.0f - 8.0f * k + 5.0f * std::sin(kPi * k);
            path.push_back({r * std::cos(a), 6.0f + 124.0f * k, r * std::sin(a)});
            radii.push_back(9.5f - 3.5f * k);
        }
        Mesh m = tube(path, radii, 7, true);
        intoRect(m, pumpkin_atlas::kVine);
        bindByDistance(m, rig, {rig.index("root"), rig.index("spine"), rig.index("chest"), rig.index("neck")},
                       2.5f);
        all.append(m);
    }
    // A thick collar of leaves under the head, and leaves clinging to the body.
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.3f) / 9.0f;
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        Mesh l = leaf(Vec3{0, 133, 0} + out * 8.0f, Vec3{0, 122, 0} + out * 40.0f, 22, out + Vec3{0, 0.8f, 0},
                      false);
        bindBlend(l, rig.index("neck"), rig.index("chest"), 0.6f);
        all.append(l);
    }
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f + 0.4f;
        // Heights run from 35 to 107 in steps of 12; the three leaves below 60 take the dark
        // picture.
        const float y = 35.0f + 12.0f * static_cast<float>(i);
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        Mesh l = leaf(Vec3{0, y, 0} + out * 9.0f, Vec3{0, y - 8, 0} + out * 34.0f, 18, out + Vec3{0, 0.5f, 0},
                      y < 60);
        bindByDistance(l, rig, {rig.index("spine"), rig.index("chest")}, 3.0f);
        all.append(l);
    }
    return all;
}

// Roots spreading over the ground and big leaves lying on it: the figure's base, resting on y = 0.
Mesh base(const Skeleton& rig) {
    Mesh all;
    for (int i = 0; i < 5; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f + 0.3f;
        const Vec3 out{std::cos(a), 0, std::sin(a)}, side{-std::sin(a), 0, std::cos(a)};
        // At 30 units out the centre is 5 high and the radius is 5, so the root just about rests
        // on the ground. The final radius of 0 ends it in a point without a cap.
        Mesh root =
            tube({out * 10.0f + Vec3{0, 12, 0}, out * 30.0f + Vec3{0, 5, 0},
                  out * 52.0f + side * 8.0f + Vec3{0, 4.5f, 0}, out * 66.0f + side * 18.0f + Vec3{0, 3, 0}},
                 {6.5f, 5, 3.5f, 0}, 6, true);
        intoRect(root, pumpkin_atlas::kVine);
        all.append(root);
        Mesh l = leaf(out * 24.0f + side * -6.0f + Vec3{0, 1.5f, 0},
                      out * 70.0f + side * -16.0f + Vec3{0, 0.5f, 0}, 34, {0, 1, 0}, true);
        all.append(l);
    }
    // The whole base hangs on the root bone alone and stays put when the spine or arms move.
    all.bind(rig.index("root"));
    return all;
}

Mesh arm(const Skeleton& rig, float sx) {
    Mesh all;
    // Drawn for the +x side. The path passes through the elbow (60, 92, -8) and wrist (70, 62,
    // -20) of pumpkinSkeleton(), so bends fall at the joints; move them together.
    Mesh vine = tube(
        {{8, 124, 0}, {38, 121, 0}, {50, 106, -4}, {60, 92, -8}, {66, 77, -14}, {70, 62, -20}, {73, 50, -24}},
        {6.5f, 5.5f, 5, 4.5f, 4, 3.6f, 3.2f}, 7, true);
    intoRect(vine, pumpkin_atlas::kVine);
    all.append(onSide(vine, sx));
    // Curling tendrils for fingers.
    for (int f = 0; f < 3; ++f) {
        // Gives -1, 0 and 1, fanning the outer fingers to either side of the middle one.
        const float spread = static_cast<float>(f - 1);
        Mesh finger = tube({{73, 50, -24},
                            {76 + 2 * spread, 42, -27 - 3 * spread},
                            {78 + 3 * spread, 35, -26 - 5 * spread},
                            {76 + 3 * spread, 31, -21 - 5 * spread}},
                           {2.6f, 2.0f, 1.4f, 0}, 5, true);
        intoRect(finger, pumpkin_atlas::kVine);
        all.append(onSide(finger, sx));
    }
    // Leaves at the shoulder and elbow.
    for (const auto& [root, tip] :
         {std::pair{Vec3{34, 123, 2}, Vec3{50, 136, 14}}, std::pair{Vec3{56, 100, -6}, Vec3{76, 104, 4}}}) {
        Mesh l = leaf(root, tip, 20, {0.4f, 1, -0.3f}, false);
        all.append(onSide(l, sx));
    }
    // Binding waits until vine, fingers and leaves are joined, so one call weighs them all against
    // the same four bones.
    bindByDistance(all, rig,
                   {rig.index(sided("shoulder", sx)), rig.index(sided("upperarm", sx)),
                    rig.index(sided("forearm", sx)), rig.index(sided("hand", sx))},
                   2.0f);
    return all;
}

}  // namespace

Mesh pumpkinMesh(const Skeleton& rig) {
    Mesh m = head(rig);
    m.append(stem(rig)).append(trunk(rig)).append(base(rig));
    m.append(arm(rig, 1.0f)).append(arm(rig, -1.0f));
    // Welding comes last, when the parts already carry their weights, and joins vertices that
    // practically coincide.
    m.weld(1e-4f);
    m.setMaterial(0);
    return m;
}

}  // namespace assets::models
