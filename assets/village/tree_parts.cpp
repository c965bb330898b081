#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/prop_places.hpp"
#include "assets/village/set_pieces.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

using models::ProfilePoint;

// The copy is taken before the append, so the result holds each triangle in both facings, at twice
// the triangle count.
Mesh twoSided(Mesh m) {
    Mesh back = m;
    back.flip();
    m.append(back);
    return m;
}

// A fir: a thin trunk and tiers of drooping needle skirts, ragged round their rims.
void addFir(Mesh& trunks, Mesh& needles, Vec3 base, float s, std::uint32_t seed, bool far) {
    // Draws come in a fixed order: height, then radius, noise phase and turn for each tier. An
    // added or moved draw reshapes the rest of the fir and can change whether `fits` keeps it.
    Random random(seed);
    const float height = 430.0f * s * random.uniform(0.85f, 1.15f);
    // With s = 1 and height 430 the trunk ends at 387 - 25 = 362, while the top tier of a near fir
    // spans about 276 to 411 and hides its tip.
    trunks.append(models::cone(10.0f * s, 2.0f * s, height * 0.9f, far ? 5 : 7, false)
                      .translate(base - Vec3{0, 25, 0}));
    const int tiers = far ? 4 : 5;
    const int segments = far ? 8 : 14;
    for (int i = 0; i < tiers; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(tiers);
        const float radius = (155.0f - 105.0f * t) * s * random.uniform(0.85f, 1.1f);
        const float y0 = 60.0f * s + t * (height - 160.0f * s);
        const float h = (175.0f - 50.0f * t) * s;
        Mesh tier = models::lathe({{radius, y0}, {radius * 0.6f, y0 + h * 0.32f}, {0.0f, y0 + h}}, segments);
        const float phase = random.uniform(0.0f, 50.0f);
        // Every other rim point is a bough tip reaching out and drooping, the ones between
        // tucked in, so the tier's edge is jagged like a fir's, not a cone's.
        const float step = 2.0f * models::kPi / static_cast<float>(segments);
        // This must run while the tier still stands on its own axis at the origin, since the angle
        // is measured round that axis; turning and moving come after.
        tier.deform([&](Vec3 p) {
            const float around = std::atan2(p.z, p.x);
            float k = 0.8f + 0.4f * fractalNoise(around * 1.6f + phase, t * 3.0f, 2, seed);
            float drop = 0.0f;
            if (p.y < y0 + 0.5f) {
                // atan2 gives -pi to pi, so negative angles gain a full turn: with 14 segments,
                // -0.449 becomes 5.834 and index 13, a tucked point. Both segment counts are even,
                // so tips and tucks still alternate across the seam.
                const int index =
                    static_cast<int>(std::lround((around < 0 ? around + 2.0f * models::kPi : around) / step));
                const bool tip = index % 2 == 0;
                k *= tip ? 1.12f : 0.72f;
                drop = tip ? 14.0f * s : -10.0f * s;
            }
            return Vec3{p.x * k, p.y - drop, p.z * k};
        });
        tier.rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 360.0f))).translate(base);
        tier.mapUv({0, 0}, {static_cast<float>(segments) / 3.0f, 1.0f});
        needles.append(far ? tier : twoSided(tier));
    }
}

Vec3 lean(Random& r, float amount) {
    return {r.uniform(-amount, amount), 0.0f, r.uniform(-amount, amount)};
}

// A bare, twisted tree: a trunk that wanders upward, boughs reaching out and up, twigs off them.
void addBareTree(Mesh& wood, Vec3 base, float s, std::uint32_t seed) {
    Random random(seed);
    std::vector<Vec3> trunk{base - Vec3{0, 30, 0}};
    const float height = 300.0f * s * random.uniform(0.85f, 1.15f);
    for (int i = 1; i <= 5; ++i) {
        // Five steps from the buried start make six points, one for each radius of the tube below;
        // the last radius, 0, closes the tip.
        trunk.push_back(trunk.back() + Vec3{0, height / 5.0f, 0} + lean(random, 22.0f * s));
    }
    wood.append(models::tube(trunk, {19 * s, 14 * s, 11 * s, 8 * s, 5 * s, 0.0f}, 7, false));
    const int boughs = 3 + random.below(3);
    for (int b = 0; b < boughs; ++b) {
        const std::size_t at = 2 + static_cast<std::size_t>(random.below(3));
        const float a = random.uniform(0.0f, 6.2831853f);
        // Not of unit length: it measures about 1.12 to 1.49, so a steeper bough also grows longer
        // than `reach`.
        const Vec3 out{std::cos(a), random.uniform(0.5f, 1.1f), std::sin(a)};
        std::vector<Vec3> bough{trunk[at] - Vec3{0, 10 * s, 0}};
        const float reach = random.uniform(110.0f, 190.0f) * s;
        for (int i = 1; i <= 4; ++i) {
            bough.push_back(bough.back() + out * (reach / 4.0f) + lean(random, 14.0f * s) -
                            Vec3{0, 4.0f * i, 0});
        }
        const float r0 = (at == 2 ? 8.0f : 6.0f) * s;
        wood.append(models::tube(bough, {r0, r0 * 0.7f, r0 * 0.45f, r0 * 0.25f, 0.0f}, 5, false));
        for (int t = 0; t < 3; ++t) {
            const Vec3 from = bough[1 + static_cast<std::size_t>(random.below(3))];
            const float ta = random.uniform(0.0f, 6.2831853f);
            const Vec3 dir =
                models::normalize(out + Vec3{std::cos(ta), random.uniform(0.2f, 0.9f), std::sin(ta)});
            const float len = random.uniform(45.0f, 85.0f) * s;
            wood.append(
                models::tube({from, from + dir * (len * 0.5f) + lean(random, 6.0f * s), from + dir * len},
                             {2.6f * s, 1.5f * s, 0.0f}, 4, false));
        }
    }
}

// Profile heights are already world heights, while x and z stay centred on the axis until the
// deform shifts them. Noise scales only x and z, so the peak, at radius 0, stays on the axis at
// kMaxY.
Mesh crag(Place at) {
    const float g = groundHeight(at.x, at.z);
    Mesh m = models::lathe({{460, g - 80}, {330, g + 500}, {210, 900}, {95, 1450}, {0, place::kMaxY}}, 9);
    m.deform([&](Vec3 p) {
        const float k = 0.75f + 0.5f * fractalNoise(p.x / 90.0f + 5.0f, p.y / 160.0f + p.z / 90.0f, 2, 71);
        return Vec3{p.x * k + at.x, p.y, p.z * k + at.z};
    });
    return m.setMaterial(kRock);
}

// A tree keeps clear of the eye ring and stays inside the square.
bool fits(const Mesh& m) {
    for (Vec3 p : m.positions) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        if (std::fabs(r - place::kEyeRing) < 30.0f || p.x < place::kMinX + 1 || p.x > place::kMaxX - 1 ||
            p.z < place::kMinZ + 1 || p.z > place::kMaxZ - 1 || behindTheCrow(p.x, p.y, p.z)) {
            return false;
        }
    }
    return true;
}

// Where a tree's foot stands. A village tree that a bank has grown round keeps its height, so it
// stays out of the flyers' way: the bank buries its foot.
float standing(Place at, bool far) {
    const float g = groundHeight(at.x, at.z);
    return far ? g : g - bankLift(at.x, at.z);
}

// Whether any of a fir's skirts would stand behind the crow: its faces span more than the narrow
// wedge its corners are checked against, so its whole disc is sampled.
bool standsBehindTheCrow(Place p, float size) {
    const float top = groundHeight(p.x, p.z) + 430.0f * 1.15f * size;
    const float reach = 170.0f * size;
    for (int ring = 0; ring <= 2; ++ring) {
        for (int k = 0; k < 16; k += ring == 0 ? 16 : ring == 1 ? 2 : 1) {
            const float out = reach * static_cast<float>(ring) / 2.0f;
            if (behindTheCrow(p.x + kAround[k][0] * out, top, p.z + kAround[k][1] * out)) {
                return true;
            }
        }
    }
    return false;
}

// Firs along the banks' crests, wherever there is room for a whole tree: dark masses against the
// sky where the land closes the views.
std::vector<TreePlace> bankFirPlaces() {
    std::vector<TreePlace> out;
    Random random(0xBA4C);
    constexpr float kSpacing = 150.0f;
    for (float z = place::kMinZ + kSpacing; z < place::kMaxZ - kSpacing; z += kSpacing) {
        for (float x = place::kMinX + kSpacing; x < place::kMaxX - kSpacing; x += kSpacing) {
            const Place p{x + random.uniform(-55.0f, 55.0f), z + random.uniform(-55.0f, 55.0f)};
            const float size = random.uniform(0.5f, 0.85f);
            const std::uint32_t seed = static_cast<std::uint32_t>(random.next() & 0xFFFF);
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            if (r > 2700.0f || bankLift(p.x, p.z) < 70.0f ||
                bankRoom(p.x, p.z) < 430.0f * 1.15f * size + 30.0f || standsBehindTheCrow(p, size)) {
                continue;
            }
            out.push_back({p, size, seed});
        }
    }
    return out;
}

}  // namespace

std::vector<Part> treeParts() {
    Mesh nearTrunks, nearNeedles, farTrunks, farNeedles, nearWood, farWood;
    for (const TreePlace& t : firPlaces()) {
        const bool far = std::sqrt(t.at.x * t.at.x + t.at.z * t.at.z) > 2900.0f;
        Mesh trunk, needles;
        addFir(trunk, needles, {t.at.x, standing(t.at, far), t.at.z}, t.size, t.seed, far);
        if (fits(trunk) && fits(needles)) {
            (far ? farTrunks : nearTrunks).append(trunk);
            (far ? farNeedles : nearNeedles).append(needles);
        }
    }
    for (const TreePlace& t : bankFirPlaces()) {
        Mesh trunk, needles;
        // Out on the banks only their outline and their baked light are seen: the far form.
        addFir(trunk, needles, {t.at.x, groundHeight(t.at.x, t.at.z), t.at.z}, t.size, t.seed, true);
        if (fits(trunk) && fits(needles)) {
            nearTrunks.append(trunk);
            nearNeedles.append(needles);
        }
    }
    for (const TreePlace& t : bareTreePlaces()) {
        const bool far = std::sqrt(t.at.x * t.at.x + t.at.z * t.at.z) > 2900.0f;
        Mesh wood;
        addBareTree(wood, {t.at.x, standing(t.at, far), t.at.z}, t.size, t.seed);
        if (fits(wood)) {
            (far ? farWood : nearWood).append(wood);
        }
    }
    nearTrunks.append(nearWood);
    farTrunks.append(farWood);
    nearTrunks.mapUv({0, 0}, {1.0f, 3.0f}).setMaterial(kBark);
    farTrunks.mapUv({0, 0}, {1.0f, 3.0f}).setMaterial(kBark);
    nearNeedles.setMaterial(kFirNeedles);
    farNeedles.setMaterial(kFirNeedles);
    std::vector<Part> parts;
    parts.push_back({"Trees", std::move(nearTrunks), 11.0f, 0, Charting::Unwrapped});
    parts.push_back({"Firs", std::move(nearNeedles), 40.0f, 0, Charting::Unwrapped});
    parts.push_back({"Forest", std::move(farTrunks), 22.0f, 0, Charting::Unwrapped});
    parts.push_back({"Forest", std::move(farNeedles), 36.0f, 0, Charting::Unwrapped});
    parts.push_back({"Crag", crag(place::kCrag), 40.0f});
    return parts;
}

}  // namespace assets::village
