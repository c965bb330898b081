/*
 * Builds the bat's skin as one mesh, weighted to the bones of the rig it is given. Each part is
 * shaped at its final place, given its texture coordinates and bound to bones by name, and batMesh
 * joins them. Paired parts are laid out on the +x side and passed through onSide with the sign of
 * the side wanted. The wing's outline lives in a plan that the texture painter reads too, so a
 * change there moves both the membrane and its painted bones.
 */
#include <cmath>

#include "assets/models/bat/bat_parts.hpp"
#include "assets/models/binding.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/sections.hpp"
#include "assets/models/sheet.hpp"
#include "assets/models/sides.hpp"

namespace assets::models {

namespace {

// The neck blend runs over z: at -1.5 a vertex is wholly the body's, at -1.9 it is shared half and
// half, and from -2.3 forward it is wholly the head's.
Mesh body(const Skeleton& rig) {
    // Rings run from rump to snout, and the zero sizes at both ends draw the loft to a point.
    const std::vector<BodyRing> sections = {
        {0.0f, 3.9f, 0, 0},          {0.05f, 3.2f, 0.55f, 0.5f},  {0.15f, 2.0f, 1.05f, 0.95f},
        {0.2f, 0.6f, 1.3f, 1.2f},    {0.25f, -0.7f, 1.25f, 1.1f}, {0.3f, -1.6f, 0.9f, 0.85f},
        {0.35f, -2.0f, 0.8f, 0.8f},  {0.45f, -2.9f, 0.95f, 0.9f}, {0.45f, -3.6f, 0.75f, 0.7f},
        {0.3f, -4.3f, 0.35f, 0.35f}, {0.25f, -4.5f, 0, 0},
    };
    Mesh m = loft(sectionRings(sections, 8));
    intoRect(m, bat_atlas::kFur);
    // Everything in front of the neck is the head's.
    bindBlendBy(m, rig.index("body"), rig.index("head"),
                [](Vec3 p) { return smooth01((-p.z - 1.5f) / 0.8f); });
    return m;
}

Mesh ear(float sx) {
    Mesh m = cone(0.45f, 0.0f, 1.7f, 6, false);
    m.scale({1.0f, 1.0f, 0.5f}).rotate(axisAngle({1, 0, 0}, 20)).rotate(axisAngle({0, 0, 1}, -18));
    intoRect(m, bat_atlas::kEar);
    m.translate({0.45f, 0.95f, -3.1f});
    onSide(m, sx);
    return m;
}

}  // namespace

const BatWingPlan& batWingPlan() {
    static const BatWingPlan plan = [] {
        BatWingPlan p;
        p.leading = {{0.9f, 0.5f, -1.2f},
                     {3.5f, 1.6f, 0.2f},
                     {6.5f, 2.6f, -1.0f},
                     {10.5f, 4.2f, -1.6f},
                     {13.5f, 5.5f, -1.4f}};
        // From the hip past the ankle, then finger tip and scallop in turn out to the wing's tip.
        p.trailing = {{0.8f, 0.0f, 2.8f},  {2.6f, 0.5f, 4.7f},  {4.6f, 1.5f, 3.7f},  {7.2f, 2.7f, 6.4f},
                      {8.5f, 3.4f, 3.3f},  {10.6f, 4.3f, 5.0f}, {11.5f, 4.8f, 2.2f}, {13.0f, 5.3f, 2.6f},
                      {13.2f, 5.4f, 0.5f}, {13.5f, 5.5f, -1.4f}};
        const float rows = static_cast<float>(p.trailing.size() - 1);
        // Indices 3, 5 and 7 are the trailing points that jut furthest back. With ten points they
        // lie at u = 0.33, 0.56 and 0.78; inserting a point means renumbering them.
        p.fingerTips = {3.0f / rows, 5.0f / rows, 7.0f / rows};
        float total = 0, toWrist = 0;
        for (std::size_t i = 1; i < p.leading.size(); ++i) {
            total += length(p.leading[i] - p.leading[i - 1]);
            // The first two segments end at the wrist, leading[2], where the rig's hand bone
            // starts; the ratio comes to about 0.46.
            toWrist += i <= 2 ? length(p.leading[i] - p.leading[i - 1]) : 0.0f;
        }
        p.wrist = toWrist / total;
        return p;
    }();
    return plan;
}

namespace {

// The membrane between the arm and fingers in front and the body and legs behind, as a grid from
// the leading edge to the scalloped trailing edge; seen from both sides.
Mesh wing(const Skeleton& rig, float sx) {
    const BatWingPlan& plan = batWingPlan();
    const int along = static_cast<int>(plan.trailing.size());
    constexpr int kAcross = 4;
    // One front point per trailing point, so both edges pair up row by row.
    const std::vector<Vec3> front = resample(plan.leading, along);
    std::vector<std::vector<Vec3>> rows;
    for (int i = 0; i < along; ++i) {
        rows.emplace_back();
        for (int j = 0; j < kAcross; ++j) {
            const float t = static_cast<float>(j) / (kAcross - 1);
            // The membrane sags a little between its edges.
            rows.back().push_back(
                lerp(front[static_cast<std::size_t>(i)], plan.trailing[static_cast<std::size_t>(i)], t) +
                Vec3{0, -0.35f * std::sin(kPi * t), 0});
        }
    }
    Mesh m = gridSheet(rows, bat_atlas::kMembrane, true);
    onSide(m, sx);
    const std::uint32_t arm = rig.index(sided("arm", 1.0f * sx)), hand = rig.index(sided("hand", sx));
    // Centred on the wrist at |x| = 6.5: all arm up to 5, all hand from 8. The absolute value
    // serves both wings.
    bindBlendBy(m, arm, hand, [](Vec3 p) { return smooth01((std::abs(p.x) - 5.0f) / 3.0f); });
    return m;
}

Mesh feet(const Skeleton& rig) {
    Mesh m;
    for (float sx : {1.0f, -1.0f}) {
        Mesh leg = tube({{0.7f, -0.1f, 2.6f}, {0.9f, -0.4f, 3.8f}, {0.8f, -0.7f, 4.6f}}, {0.2f, 0.15f, 0.1f},
                        5, true);
        intoRect(leg, bat_atlas::kFur);
        onSide(leg, sx);
        m.append(leg);
    }
    m.bind(rig.index("legs"));
    return m;
}

}  // namespace

Mesh batMesh(const Skeleton& rig) {
    Mesh bat = body(rig);
    for (float sx : {1.0f, -1.0f}) {
        Mesh e = ear(sx);
        // Bound before joining, while the mesh holds nothing but the ear.
        e.bind(rig.index("head"));
        bat.append(e);
        bat.append(wing(rig, sx));
    }
    bat.append(feet(rig));
    bat.weld(1e-4f);
    bat.setMaterial(0);
    return bat;
}

}  // namespace assets::models
