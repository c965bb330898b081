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
    Mesh face = sphere(9.5f, 14, 10);
    face.scale({0.85f, 1.05f, 1.0f}).translate({0, 112, -20});
    // A long hooked nose and a jutting chin: her profile against the sky.
    Mesh nose =
        tube({{0, 113, -27}, {0, 112.5f, -32}, {0, 110.5f, -38}, {0, 107, -42}}, {2.6f, 2.1f, 1.3f, 0}, 6);
    Mesh chin = tube({{0, 105, -24}, {0, 102.5f, -28}, {0, 101.5f, -33}}, {3.6f, 2.2f, 0}, 6);
    Mesh m;
    m.append(face).append(nose).append(chin);
    shaded(m, witch_atlas::kSkin);
    for (float sx : {1.0f, -1.0f}) {
        Mesh eye = sphere(1.5f, 6, 4);
        eye.translate({3.4f, 115.5f, -27.6f});
        atPoint(eye, witch_atlas::kEye.at(0.5f, 0.5f));
        m.append(onSide(eye, sx));
    }
    // Long grey hair streaming back from under the hat in a mane.
    for (int i = 0; i < 11; ++i) {
        const float k = static_cast<float>(i) / 10.0f - 0.5f;
        const Vec3 root{16.0f * k, 117.0f - 9.0f * std::abs(k), -12};
        const Vec3 tip{34.0f * k, 92.0f + 12.0f * std::sin(static_cast<float>(i) * 1.7f),
                       58.0f + 8.0f * std::cos(static_cast<float>(i))};
        m.append(featherCard(root, tip, 11, Vec3{k, 1, 0.2f}, -4, witch_atlas::kHair, 8, 16));
    }
    return m;
}

Mesh hat() {
    // A wide brim, its rim waving and turned up at the back in the wind.
    Mesh brim = cylinder(30.0f, 1.2f, 20, true);
    brim.deform([](Vec3 p) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        const float a = std::atan2(p.z, p.x);
        return Vec3{p.x,
                    p.y + 0.004f * r * r * (0.6f + 0.4f * std::sin(3.0f * a)) + 0.08f * std::max(p.z, 0.0f),
                    p.z};
    });
    brim.rotate(axisAngle({1, 0, 0}, 10)).translate({0, 120, -16});
    shaded(brim, witch_atlas::kHat);
    // The tall crown bends back with the wind to a crooked point well behind the head.
    Mesh crown = tube(
        {{0, 121, -16}, {0, 136, -14}, {0, 150, -8}, {0, 161, 4}, {0, 167, 20}, {0, 166, 36}, {0, 161, 46}},
        {12.5f, 10, 7.5f, 5.2f, 3.4f, 2, 0}, 10);
    shaded(crown, witch_atlas::kHat);
    Mesh band = tube({{0, 121.5f, -16}, {0, 125.5f, -15.5f}}, {12.9f, 12.0f}, 10, false);
    shaded(band, witch_atlas::kBand);
    Mesh m;
    return m.append(brim).append(crown).append(band);
}

// The cloak: a sheet from the shoulders blown back in waves, billowing and curling down at its
// edges, ragged at its tail, seen from both sides.
Mesh cloak() {
    constexpr int kAlong = 13, kAcross = 9;
    std::vector<std::vector<Vec3>> rows;
    for (int i = 0; i < kAlong; ++i) {
        const float t = static_cast<float>(i) / (kAlong - 1);
        rows.emplace_back();
        for (int j = 0; j < kAcross; ++j) {
            const float s = static_cast<float>(j) / (kAcross - 1) - 0.5f;
            const float width = 30.0f + 78.0f * t;
            const float wave = 15.0f * std::sin(t * 6.5f + s * 2.5f) * t;
            const float curl = 30.0f * s * s * std::sqrt(t);
            const float y = 98.0f - 24.0f * t + wave - curl;
            rows.back().push_back({width * s * (1.0f - 0.25f * s * s * t), y, -6.0f + 128.0f * t});
        }
    }
    return gridSheet(rows, witch_atlas::kCloak, false);
}

}  // namespace

Mesh boxSlivers(Vec3 centre, float height) {
    Mesh m;
    const Vec2 clear = witch_atlas::kClear.at(0.5f, 0.5f);
    for (float side : {1.0f, -1.0f}) {
        const Vec3 end = centre + Vec3{0, side * height * 0.5f, 0};
        const std::uint32_t a = m.addVertex(end);
        const std::uint32_t b = m.addVertex(end + Vec3{0.01f, -side * 0.01f, 0});
        const std::uint32_t c = m.addVertex(end + Vec3{-0.01f, -side * 0.01f, 0});
        m.addTriangle(a, b, c, {clear, clear, clear});
    }
    return m.makeDoubleSided(0);
}

Mesh witchMesh() {
    Mesh m = broom();
    m.append(body()).append(head()).append(hat()).append(cloak());
    const Mesh::Bounds rider = m.bounds();
    m.append(boxSlivers((rider.min + rider.max) * 0.5f, kWitchHeight));
    m.setMaterial(0);
    return m;
}

}  // namespace assets::models
