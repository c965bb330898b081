#include "assets/village/forest_edge.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/prop_places.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

constexpr float kTwoPi = 6.2831853f;
// Nothing of the edge comes nearer the ring than this, so its ground stays bare.
constexpr float kRingClearance = 45.0f;
// The dense band behind the ring.
constexpr float kBackFrom = place::kEyeRing + 55.0f;
constexpr float kBackTo = 3300.0f;
// Before the ring only what stays under the eyes' lowest sight lines.
constexpr float kFrontFrom = 2380.0f;
constexpr float kFrontTo = place::kEyeRing - 70.0f;
// The thicket that closes the views deep in the wood.
constexpr float kThicketAt = 3120.0f;
constexpr float kCloseTo = kBackFrom + 520.0f;
constexpr float kFrontTrunksFrom = place::kEyeRing - 170.0f;
constexpr float kLowestEyeSight = -712.0f;
constexpr float kHighestTop = -150.0f;

// The stretch of the east edge the forest-edge shot drifts along and looks into: its firs are seen
// from a few metres and get whole tiered crowns; elsewhere the crowns are only outlines.
bool passedClose(Place p) {
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    const float heading = std::atan2(p.z, p.x);
    return r < kCloseTo && heading > -0.62f && heading < 0.12f;
}

float radiusOf(Vec3 p) {
    return std::sqrt(p.x * p.x + p.z * p.z);
}

// Inside the environment's square and off the ring, with room to spare.
bool keepsClear(const Mesh& m) {
    for (Vec3 p : m.positions) {
        if (std::fabs(radiusOf(p) - place::kEyeRing) < kRingClearance || p.x < place::kMinX + 2 ||
            p.x > place::kMaxX - 2 || p.z < place::kMinZ + 2 || p.z > place::kMaxZ - 2) {
            return false;
        }
    }
    return true;
}

// Points in the band from rMin to rMax round the origin, no two nearer than `spacing`, clear of
// the lane and the landmarks; found on a coarse grid so the test for neighbours stays cheap.
std::vector<Place> band(std::uint64_t seed, int count, float rMin, float rMax, float spacing,
                        float clearance) {
    Random random(seed);
    const float cell = spacing;
    const int cells = static_cast<int>(std::ceil(2.0f * rMax / cell)) + 1;
    std::vector<std::vector<Place>> grid(static_cast<std::size_t>(cells * cells));
    auto cellOf = [&](float v) { return std::clamp(static_cast<int>((v + rMax) / cell), 0, cells - 1); };
    std::vector<Place> out;
    for (int attempt = 0; attempt < count * 30 && static_cast<int>(out.size()) < count; ++attempt) {
        const float a = random.uniform(0.0f, kTwoPi);
        const float r = std::sqrt(random.uniform(rMin * rMin, rMax * rMax));
        const Place p{std::cos(a) * r, std::sin(a) * r};
        if (p.x < place::kMinX + 80 || p.x > place::kMaxX - 80 || p.z < place::kMinZ + 80 ||
            p.z > place::kMaxZ - 80 || !clearOfLandmarks(p, clearance)) {
            continue;
        }
        const int cx = cellOf(p.x), cz = cellOf(p.z);
        bool free = true;
        for (int j = std::max(cz - 1, 0); free && j <= std::min(cz + 1, cells - 1); ++j) {
            for (int i = std::max(cx - 1, 0); free && i <= std::min(cx + 1, cells - 1); ++i) {
                for (const Place& q : grid[static_cast<std::size_t>(j * cells + i)]) {
                    if ((p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z) < spacing * spacing) {
                        free = false;
                        break;
                    }
                }
            }
        }
        if (free) {
            grid[static_cast<std::size_t>(cz * cells + cx)].push_back(p);
            out.push_back(p);
        }
    }
    return out;
}

// The crown of a fir seen from afar: two drooping tiers, the upper narrower, so the outline steps
// in like a fir's.
Mesh spire(float radius, float spread, float h, float upper, std::uint32_t seed) {
    Mesh c = models::lathe({{radius, 45.0f}, {spread, 0.0f}, {0.0f, h * 0.7f}}, 5);
    Mesh top = models::lathe({{radius, upper + 40.0f}, {spread * 0.62f, upper}, {0.0f, h}}, 5);
    top.rotate(models::axisAngle({0, 1, 0}, 36.0f));
    c.append(top);
    c.deform([&](Vec3 p) {
        const float k = 0.75f + 0.5f * fractalNoise(std::atan2(p.z, p.x) * 1.4f + 2.0f, p.y / 90.0f, 2, seed);
        return Vec3{p.x * k, p.y, p.z * k};
    });
    return c;
}

// The crown of a fir the camera passes close by: tiers of boughs narrowing up to a spire, each
// tier's rim a ring of bough tips reaching out and drooping with the ones between tucked in, and
// its slope sagging under the needles, so the outline is ragged rather than a cone's.
Mesh firCrown(float radius, float spread, float h, std::uint32_t seed) {
    // Its own draws, so the rest of the edge comes out the same wherever the close crowns stand.
    Random random(seed * 2654435761u + 17u);
    constexpr int kTiers = 5;
    constexpr int kSegments = 10;
    constexpr float kStep = kTwoPi / kSegments;
    Mesh c;
    for (int i = 0; i < kTiers; ++i) {
        const float t = static_cast<float>(i) / kTiers;
        const float rim = std::max(spread * (1.0f - 0.78f * t) * random.uniform(0.88f, 1.08f), radius * 2.0f);
        const float y0 = h * 0.8f * t;
        const float height = i + 1 == kTiers ? h - y0 : h * (0.34f - 0.1f * t);
        Mesh tier = models::lathe({{rim, y0, true}, {rim * 0.5f, y0 + height * 0.42f}, {0.0f, y0 + height}},
                                  kSegments);
        const float phase = random.uniform(0.0f, 50.0f);
        tier.deform([&](Vec3 p) {
            float around = std::atan2(p.z, p.x);
            around = around < 0.0f ? around + kTwoPi : around;
            float k = 0.82f + 0.36f * fractalNoise(around * 1.6f + phase, t * 3.0f + 1.0f, 2, seed);
            float drop = 0.0f;
            if (p.y < y0 + 0.5f) {
                const bool tip = static_cast<int>(std::lround(around / kStep)) % 2 == 0;
                k *= tip ? 1.15f : 0.7f;
                drop = tip ? 0.09f * rim : -0.05f * rim;
            }
            return Vec3{p.x * k, p.y - drop, p.z * k};
        });
        tier.rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 360.0f)));
        c.append(tier);
    }
    return c;
}

// A tall dark trunk (`girth` times an ordinary one) leaning a little, its foot sunk into the ground; the
// nearest ones to the ring keep a dead bough or two reaching out of the dark.
Mesh trunk(Place at, Random& random, bool boughs, float girth = 1.0f, Mesh* crown = nullptr,
           bool close = false) {
    const float g = groundHeight(at.x, at.z);
    // Above the top of every view out to the ring, and below the flyers' ways over the forest.
    const float height = std::min(random.uniform(620.0f, 900.0f), kHighestTop - g);
    const float radius = random.uniform(11.0f, 26.0f) * girth;
    if (height < 380.0f) {
        return {};
    }
    Mesh m = models::cone(radius, radius * 0.3f, height, 5, false);
    m.rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 360.0f)));
    const float tilt = random.uniform(0.0f, kTwoPi);
    m.rotate(models::axisAngle(Vec3{std::cos(tilt), 0.0f, std::sin(tilt)}, random.uniform(0.0f, 4.0f)));
    m.mapUv({0, 0}, {1.0f, height / 260.0f});
    m.translate({at.x, g - 30.0f, at.z});
    if (crown != nullptr) {
        // Needles over the upper trunk, widest low down and ragged at the rims, so the wood's top
        // is a fir forest's; where the forest-edge shot passes close, whole tiered firs.
        const float from = height * random.uniform(0.1f, 0.2f);
        const float spread = random.uniform(80.0f, 125.0f);
        const float h = height - from + 40.0f;
        const float upper = h * random.uniform(0.3f, 0.38f);
        const std::uint32_t seed = static_cast<std::uint32_t>(random.next() & 0xFFFF);
        Mesh c = close ? firCrown(radius, spread, h, seed) : spire(radius, spread, h, upper, seed);
        c.rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 360.0f)));
        c.mapUv({0, 0}, {2.0f, 1.0f});
        crown->append(c.translate({at.x, g - 30.0f + from, at.z}));
    }
    if (boughs) {
        const int count = 1 + random.below(2);
        for (int b = 0; b < count; ++b) {
            const float y = g + random.uniform(180.0f, 520.0f);
            const float a = random.uniform(0.0f, kTwoPi);
            const Vec3 out{std::cos(a), random.uniform(-0.15f, 0.45f), std::sin(a)};
            const float reach = random.uniform(90.0f, 170.0f);
            const Vec3 from{at.x, y, at.z};
            const Vec3 bend{random.uniform(-15.0f, 15.0f), random.uniform(-20.0f, 10.0f),
                            random.uniform(-15.0f, 15.0f)};
            Mesh bough = models::tube({from, from + out * (reach * 0.55f) + bend, from + out * reach},
                                      {radius * 0.35f, radius * 0.2f, 0.0f}, 4, false);
            bough.mapUv({0, 0}, {1.0f, 0.8f});
            m.append(bough);
        }
    }
    return m;
}

// A low mound of scrub standing on the ground.
Mesh scrub(Place at, Random& random, float width, float height) {
    const float g = groundHeight(at.x, at.z);
    Mesh m = models::lathe(
        {{width * 0.9f, -12.0f}, {width, height * 0.35f}, {width * 0.65f, height * 0.8f}, {0.0f, height}}, 5);
    const std::uint32_t seed = static_cast<std::uint32_t>(random.next() & 0xFFFF);
    m.deform([&](Vec3 p) {
        const float k = 0.7f + 0.6f * fractalNoise(std::atan2(p.z, p.x) * 1.3f + 4.0f, p.y / 60.0f, 2, seed);
        return Vec3{p.x * k, p.y, p.z * k};
    });
    m.rotate(models::axisAngle({0, 1, 0}, random.uniform(0.0f, 360.0f)));
    m.mapUv({0, 0}, {2.0f, 1.0f});
    return m.translate({at.x, g, at.z});
}

// A card of haze from one point to another on the ground, facing the ring's centre.
Mesh hazeBetween(Place from, Place to, float height, float top) {
    Mesh m;
    const float g0 = groundHeight(from.x, from.z) - 8.0f, g1 = groundHeight(to.x, to.z) - 8.0f;
    if (std::min(g0 + height, top) - g0 < 15.0f || std::min(g1 + height, top) - g1 < 15.0f) {
        return m;
    }
    const std::uint32_t a = m.addVertex({from.x, g0, from.z});
    const std::uint32_t b = m.addVertex({from.x, std::min(g0 + height, top), from.z});
    const std::uint32_t d = m.addVertex({to.x, std::min(g1 + height, top), to.z});
    const std::uint32_t e = m.addVertex({to.x, g1, to.z});
    // The haze picture is thickest at its v = 0 end as the cards sample it: that end lies on the
    // ground. Drawn the other way up, a card cut short by `top` ended in a hard, bright edge.
    m.addQuad(a, b, d, e, {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
    // Seen from the ring's centre.
    const Vec3 p0 = m.positions[a], p1 = m.positions[b], p2 = m.positions[d];
    const Vec3 n = models::cross(p1 - p0, p2 - p0);
    if (n.x * (from.x + to.x) + n.z * (from.z + to.z) > 0.0f) {
        m.flip();
    }
    return m;
}

// A mist card standing upright round the ring and facing its centre: `height` of haze over the
// ground, which it follows at both ends.
Mesh mistCard(Place at, float width, float height, float top) {
    const float r = std::sqrt(at.x * at.x + at.z * at.z);
    const Place side{at.z / r * width * 0.5f, -at.x / r * width * 0.5f};
    return hazeBetween({at.x - side.x, at.z - side.z}, {at.x + side.x, at.z + side.z}, height, top);
}

}  // namespace

std::vector<Part> forestEdgeParts() {
    Random random(0xED6E);
    Mesh wood, undergrowth, mist, crowns;
    for (const Place& p : band(0xED01, 360, kBackFrom, kBackTo, 68.0f, 12.0f)) {
        const bool near = std::sqrt(p.x * p.x + p.z * p.z) < kBackFrom + 140.0f;
        Mesh crown;
        // Each draw into a local of its own: the order of a call's arguments is the compiler's.
        const bool bare = near && random.uniform() < 0.45f;
        const bool crowned = random.uniform() < 0.85f;
        Mesh t = trunk(p, random, bare, 1.0f, crowned ? &crown : nullptr, passedClose(p));
        if (!t.faces.empty() && keepsClear(t) && keepsClear(crown)) {
            wood.append(t);
            undergrowth.append(crown);
        }
    }
    // Thickest right behind the ring, where the eyes peer out of it.
    for (const Place& p : band(0xED07, 300, kBackFrom + 10.0f, kBackFrom + 160.0f, 62.0f, 12.0f)) {
        const float radius = random.uniform(50.0f, 90.0f);
        const float height = random.uniform(90.0f, 170.0f);
        Mesh s = scrub(p, random, radius, height);
        if (keepsClear(s)) {
            undergrowth.append(s);
        }
    }
    for (const Place& p : band(0xED02, 120, kBackFrom + 160.0f, kBackTo, 110.0f, 60.0f)) {
        const float radius = random.uniform(60.0f, 130.0f);
        const float height = random.uniform(60.0f, 150.0f);
        Mesh s = scrub(p, random, radius, height);
        if (keepsClear(s)) {
            undergrowth.append(s);
        }
    }
    // Before the ring: thin bare trunks well apart and close to it, the eyes peering out between
    // them. Near the ring a trunk hides little more of it than its own width; nearer the cameras
    // it would hide a wide arc, and a bough would hide more.
    for (const Place& p : band(0xED06, 24, kFrontTrunksFrom, kFrontTo, 380.0f, 60.0f)) {
        Mesh t = trunk(p, random, false, 0.55f);
        if (!t.faces.empty() && keepsClear(t)) {
            wood.append(t);
        }
    }
    // Before the ring: a few low bushes, none reaching the sight lines to the lowest eyes.
    for (const Place& p : band(0xED03, 70, kFrontFrom, kFrontTo - 40.0f, 160.0f, 50.0f)) {
        const float room = kLowestEyeSight - 8.0f - groundHeight(p.x, p.z);
        if (room < 18.0f) {
            continue;
        }
        const float radius = random.uniform(30.0f, 60.0f);
        const float height = std::min(room, random.uniform(22.0f, 40.0f));
        Mesh s = scrub(p, random, radius, height);
        if (keepsClear(s)) {
            undergrowth.append(s);
        }
    }
    // A low bank of haze along the forest's foot all round the ring, just behind the eyes: the
    // trunks stand in it, and most eyes look out of the dark above it.
    constexpr int kHazeCards = 64;
    for (int k = 0; k < kHazeCards; ++k) {
        const float a0 = kTwoPi * static_cast<float>(k) / kHazeCards;
        const float a1 = kTwoPi * static_cast<float>(k + 1) / kHazeCards + 0.004f;
        const float r0 = kBackFrom + random.uniform(0.0f, 20.0f),
                    r1 = kBackFrom + random.uniform(0.0f, 20.0f);
        Mesh m = hazeBetween({r0 * std::cos(a0), r0 * std::sin(a0)}, {r1 * std::cos(a1), r1 * std::sin(a1)},
                             random.uniform(60.0f, 100.0f), place::kMaxY);
        if (!m.faces.empty() && keepsClear(m)) {
            mist.append(m);
        }
    }
    // Haze between the trunks behind the eyes, and a thin layer lying low before the ring.
    for (const Place& p : band(0xED04, 140, kBackFrom + 90.0f, kBackTo - 40.0f, 150.0f, 12.0f)) {
        const float width = random.uniform(380.0f, 720.0f);
        const float height = random.uniform(110.0f, 220.0f);
        Mesh m = mistCard(p, width, height, place::kMaxY);
        if (!m.faces.empty() && keepsClear(m)) {
            mist.append(m);
        }
    }
    for (const Place& p : band(0xED05, 90, kFrontFrom + 150.0f, kFrontTo, 190.0f, 0.0f)) {
        const float width = random.uniform(300.0f, 600.0f);
        const float height = random.uniform(30.0f, 45.0f);
        Mesh m = mistCard(p, width, height, kLowestEyeSight - 6.0f);
        if (!m.faces.empty() && keepsClear(m)) {
            mist.append(m);
        }
    }
    // Deep in the wood, a close ring of thicket cards: at eye height the views between the trunks
    // end in dark needles, never in the sky beyond the far plane. Their ragged tops stay below the
    // crowns, so the crowns' outline against the sky is the forest's.
    constexpr int kThicketCards = 72;
    Mesh thicket;
    for (int k = 0; k < kThicketCards; ++k) {
        const float a0 = kTwoPi * static_cast<float>(k) / kThicketCards;
        const float a1 = kTwoPi * static_cast<float>(k + 1) / kThicketCards + 0.003f;
        const float r0 = kThicketAt + random.uniform(-40.0f, 40.0f);
        const float r1 = kThicketAt + random.uniform(-40.0f, 40.0f);
        const float height = random.uniform(230.0f, 300.0f);
        Mesh m = hazeBetween({r0 * std::cos(a0), r0 * std::sin(a0)}, {r1 * std::cos(a1), r1 * std::sin(a1)},
                             height, place::kMaxY);
        if (!m.faces.empty() && keepsClear(m)) {
            thicket.append(m.mapUv({0.0f, 0.0f}, {kTwoPi * kThicketAt / kThicketCards / 220.0f, 1.0f}));
        }
    }
    thicket.setMaterial(kFirNeedles);
    undergrowth.setMaterial(kFirNeedles);
    undergrowth.append(thicket);
    wood.setMaterial(kBark);
    mist.setMaterial(kMist);
    std::vector<Part> parts;
    parts.push_back({"Forest", std::move(wood), 24.0f, 0, Charting::Unwrapped});
    parts.push_back({"Forest", std::move(undergrowth), 36.0f, 0, Charting::Unwrapped});
    parts.push_back({"Forest", std::move(mist), 64.0f});
    return parts;
}

}  // namespace assets::village
