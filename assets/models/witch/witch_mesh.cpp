/*
 * Builds the witch and her broom out of simple solids, flat cards and one sheet, all in a shared
 * space with y up and flight towards -z. Solid parts are shaped around the origin or straight in
 * place, moved to their final pose, then given texture coordinates on a light ramp. Hair, twigs
 * and cloak skip that step and use painted regions of the atlas instead. The pieces are finally
 * joined into one mesh with one material.
 */
#include <cmath>

#include "assets/models/baked_shading.hpp"
#include "assets/models/cards.hpp"
#include "assets/models/primitives.hpp"
#include "assets/models/sections.hpp"
#include "assets/models/sheet.hpp"
#include "assets/models/sides.hpp"
#include "assets/models/witch/witch_parts.hpp"

namespace assets::models {

namespace {

// The light direction is fixed, so a part must already be in its final position and turned the
// right way when this is called; rotating or mirroring it later would carry the shading along.
Mesh& shaded(Mesh& m, const AtlasRect& ramp) {
    return shadeAlongRamp(m, ramp, kWitchLight, 0.1f);
}

Mesh broom() {
    Mesh handle = tube({{0, 44, -118}, {0, 43, -70}, {0, 40, -10}, {0, 37, 40}, {0, 36, 62}},
                       {2.4f, 2.3f, 2.2f, 2.2f, 2.4f}, 7);
    shaded(handle, witch_atlas::kWood);
    // The bristles: a bundle flaring back, ragged at the end, with loose twigs standing out of it.
    Mesh bundle = cone(4.5f, 17.0f, 58.0f, 10, true);
    // Works while the bundle still stands along y, so it must come before the rotation. Both waves
    // grow with p.y / 58: nothing moves at y 0, while at y 58 the rim of radius 17 swells to about
    // 20 at most.
    bundle.deform([](Vec3 p) {
        const float a = std::atan2(p.z, p.x);
        const float rag = 1.0f + 0.18f * std::sin(7.0f * a) * p.y / 58.0f;
        return Vec3{p.x * rag, p.y + 4.0f * std::sin(5.0f * a) * (p.y / 58.0f), p.z * rag};
    });
    bundle.rotate(axisAngle({1, 0, 0}, 90)).translate({0, 36, 56});
    shaded(bundle, witch_atlas::kStraw);
    Mesh twine = cylinder(5.2f, 3.0f, 10, false);
    twine.rotate(axisAngle({1, 0, 0}, 90)).translate({0, 36, 58});
    shaded(twine, witch_atlas::kBand);
    Mesh m;
    m.append(handle).append(bundle).append(twine);
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f;
        const Vec3 out{std::cos(a), std::sin(a), 0};
        // Each twig starts 6 from the bundle's axis and ends 20 from it, so the seven spread
        // outwards as they run back.
        m.append(featherCard(Vec3{0, 36, 70} + out * 6.0f, Vec3{0, 36, 122} + out * 20.0f, 7, out, 2,
                             witch_atlas::kTwigs, 8, 16));
    }
    return m;
}

// Sitting astride the broom, leaning into the flight.
Mesh body() {
    // The first number climbs from 42 to 104 while the second falls from 14 to -14, which leans
    // the torso forward as it rises. The zero sizes in the first and last rings close both ends.
    const std::vector<BodyRing> torso = {{42, 14, 0, 0},  {45, 12, 13, 11},   {54, 8, 15, 12},
                                         {66, 3, 14, 10}, {78, -2, 12.5f, 9}, {88, -6, 13, 9},
                                         {95, -9, 10, 7}, {100, -12, 5, 4},   {104, -14, 0, 0}};
    Mesh m = loft(sectionRings(torso, 12));
    shaded(m, witch_atlas::kDress);
    for (float sx : {1.0f, -1.0f}) {
        // Skirts over the thighs, the legs hanging either side of the handle, boots pointing forward.
        Mesh leg = tube({{7, 47, 8}, {11, 40, -8}, {12, 34, -20}, {11, 24, -16}, {10, 17, -12}},
                        {8, 7, 6, 4.5f, 3.5f}, 8);
        // onSide changes the leg itself, which is why leg can be appended below. Mirroring comes
        // before shading so that both legs are lit from the same direction instead of being mirror
        // images in light.
        shaded(onSide(leg, sx), witch_atlas::kDress);
        Mesh boot =
            tube({{10, 19, -12}, {10, 14, -14}, {10, 12, -24}, {10, 15, -32}}, {3.6f, 3.6f, 2.6f, 0}, 7);
        shaded(onSide(boot, sx), witch_atlas::kBoot);
        // Arms reaching down to the handle.
        Mesh arm = tube({{12, 93, -6}, {16, 80, -26}, {9, 62, -44}, {4, 50, -58}}, {4.5f, 4, 3.2f, 2.6f}, 7);
        shaded(onSide(arm, sx), witch_atlas::kDress);
        Mesh hand = sphere(3.0f, 6, 4);
        hand.scale({1.0f, 0.8f, 1.3f}).translate({3, 47, -62});
        shaded(onSide(hand, sx), witch_atlas::kSkin);
        m.append(leg).append(boot).append(arm).append(hand);
    }
    return m;
}

Mesh head() {
    Mesh face = sphere(10.0f, 14, 10);
    face.scale({0.9f, 1.05f, 1.0f}).translate({0, 112, -20});
    Mesh nose = cone(2.6f, 0.0f, 12.0f, 6, false);
    nose.rotate(axisAngle({1, 0, 0}, -110)).translate({0, 111, -28});
    Mesh chin = cone(3.5f, 0.0f, 8.0f, 6, false);
    chin.rotate(axisAngle({1, 0, 0}, -140)).translate({0, 104, -24});
    Mesh m;
    m.append(face).append(nose).append(chin);
    shaded(m, witch_atlas::kSkin);
    for (float sx : {1.0f, -1.0f}) {
        Mesh eye = sphere(1.6f, 6, 4);
        eye.translate({3.6f, 115, -28.2f});
        // The whole eye takes the colour at one point of the atlas, so it shows no light and
        // shade. Its centre lies just inside the face, whose surface is near z -28.7 here, leaving
        // about half the ball showing.
        atPoint(eye, witch_atlas::kEye.at(0.5f, 0.5f));
        m.append(onSide(eye, sx));
    }
    // Long hair streaming back from under the hat.
    for (int i = 0; i < 9; ++i) {
        // k runs from -0.5 to 0.5 across the nine locks. Roots span x -7 to 7 and tips -15 to 15,
        // so the hair fans out, and the outer roots sit 4 lower than the middle one. The sine and
        // cosine of i make the tips uneven, but the same on each run.
        const float k = static_cast<float>(i) / 8.0f - 0.5f;
        const Vec3 root{14.0f * k, 116.0f - 8.0f * std::abs(k), -12};
        const Vec3 tip{30.0f * k, 96.0f + 10.0f * std::sin(static_cast<float>(i) * 1.7f),
                       48.0f + 6.0f * std::cos(static_cast<float>(i))};
        m.append(featherCard(root, tip, 9, Vec3{k, 1, 0.2f}, -3, witch_atlas::kHair, 8, 16));
    }
    return m;
}

Mesh hat() {
    Mesh brim = cylinder(27.0f, 1.2f, 16, true);
    // Curls the sides up by 0.0018 x squared, about 1.3 at the rim where x is 27. It relies on the
    // brim still being flat around the origin, so it precedes the tilt.
    brim.deform([](Vec3 p) { return Vec3{p.x, p.y + 0.012f * (p.x * p.x) * 0.15f, p.z}; });
    brim.rotate(axisAngle({1, 0, 0}, 12)).translate({0, 120, -16});
    shaded(brim, witch_atlas::kHat);
    // The crown bends back with the wind to a point well behind the head.
    Mesh crown = tube({{0, 121, -16}, {0, 134, -13}, {0, 146, -6}, {0, 155, 6}, {0, 159, 22}, {0, 158, 34}},
                      {12, 10, 7.5f, 5, 2.5f, 0}, 10);
    shaded(crown, witch_atlas::kHat);
    // Slightly wider than the crown it wraps, 11.8 against about 11.4 at y 125, so the two
    // surfaces do not coincide.
    Mesh band = tube({{0, 121.5f, -16}, {0, 125, -15}}, {12.6f, 11.8f}, 10, false);
    shaded(band, witch_atlas::kBand);
    Mesh m;
    return m.append(brim).append(crown).append(band);
}

// The cloak: a sheet from the shoulders blown back in waves, ragged at its tail, seen from both
// sides.
Mesh cloak() {
    constexpr int kAlong = 12, kAcross = 7;
    std::vector<std::vector<Vec3>> rows;
    for (int i = 0; i < kAlong; ++i) {
        const float t = static_cast<float>(i) / (kAlong - 1);
        rows.emplace_back();
        for (int j = 0; j < kAcross; ++j) {
            const float s = static_cast<float>(j) / (kAcross - 1) - 0.5f;
            const float width = 32.0f + 56.0f * t;
            // The wave and the sag are multiplied by t, so the shoulder edge stays level at y 97
            // and the movement grows towards the tail. At the tail's corners, s of 0.5 either way,
            // the sag is 8 * 0.25 = 2.
            const float y = 97.0f - 10.0f * t + 9.0f * std::sin(t * 7.0f + s * 2.0f) * t - 8.0f * s * s * t;
            rows.back().push_back({width * s, y, -6.0f + 118.0f * t});
        }
    }
    // The rows run from shoulders to tail, matching kCloak's v direction; the rags come from the
    // clear parts of that region, not from the sheet's outline.
    Mesh m = gridSheet(rows, witch_atlas::kCloak, false);
    return m;
}

}  // namespace

Mesh witchMesh() {
    Mesh m = broom();
    m.append(body()).append(head()).append(hat()).append(cloak());
    // One index for all parts, matching the single material that witchFiles exports.
    m.setMaterial(0);
    return m;
}

}  // namespace assets::models
