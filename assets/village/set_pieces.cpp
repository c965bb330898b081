/*
 * Builds distant village scenery as low-poly geometry directly in world coordinates, with heights
 * read from groundHeight as each piece is made. Each building method appends to one of four
 * meshes, split by material, so pieces of one kind merge and can't be moved or removed singly
 * later. Hedges and walls share one sweep along the ground, differing in the cross-section they
 * hand it. Shapes vary only through the caller's seed. Add, merge or check pieces first and call
 * parts last, since it moves the meshes out.
 */
#include "assets/village/set_pieces.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

using models::kPi;

// A mesh whose faces turn the wrong way round (a loft's rings listed against its direction) is
// turned inside out again.
Mesh outward(Mesh m) {
    // A negative signed volume means the faces look inwards. The test needs a closed mesh, which
    // the end points added in run provide.
    if (models::signedVolume(m) < 0.0f) {
        m.flip();
    }
    return m;
}

// One far fir: three or four drooping tiers of seven ragged boughs, no trunk (the lowest tier
// reaches the ground). Seen from far below their rims the skirts show only their outsides.
Mesh farFir(Vec3 foot, float height, Random& random) {
    Mesh fir;
    // Random values are drawn in separate statements to fix their order: one here, then a width
    // and a turn per tier. Adding or reordering draws reshapes this fir and those built after it
    // from the same generator.
    const float drawnPhase = random.uniform(0.0f, 40.0f);
    const int tiers = height > 260.0f ? 4 : 3;
    constexpr int kSegments = 7;
    for (int i = 0; i < tiers; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(tiers);
        const float drawnWidth = random.uniform(0.85f, 1.1f);
        const float radius = height * (0.36f - 0.24f * t) * drawnWidth;
        // Tiers overlap so no gap shows between them. At height 300 there are four: the lowest
        // spans -12 to 126 before its rim is bent, and the second already starts at 42.
        const float y0 = -12.0f + t * height * 0.72f;
        const float h = height * (0.46f - 0.12f * t);
        Mesh tier =
            models::lathe({{radius, y0}, {radius * 0.55f, y0 + h * 0.35f}, {0.0f, y0 + h}}, kSegments);
        const float step = 2.0f * kPi / static_cast<float>(kSegments);
        tier.deform([&](Vec3 p) {
            // Only the rim ring, which lies at y0, is bent into boughs; the upper ring and the
            // apex stay as they are.
            if (p.y > y0 + 0.5f) {
                return p;
            }
            // atan2 gives -pi..pi, so negative angles are moved up a turn before they become a
            // corner number. Rounding keeps a corner that falls a hair short of its step from
            // taking the number below.
            const float around = std::atan2(p.z, p.x);
            const int index =
                static_cast<int>(std::lround((around < 0 ? around + 2.0f * kPi : around) / step));
            const bool tip = index % 2 == 0;
            const float k =
                (tip ? 1.1f : 0.75f) * (0.85f + 0.3f * fractalNoise(around + drawnPhase, t * 3.0f, 2, 41));
            // Even corners reach out and droop, odd ones draw in and rise: at height 300, 10.5
            // down against 6 up.
            return Vec3{p.x * k, p.y - (tip ? height * 0.035f : -height * 0.02f), p.z * k};
        });
        const float turn = random.uniform(0.0f, 360.0f);
        // The tier is bent and turned while its axis is still at the origin; moved to its foot
        // first, it would swing round the world's origin instead.
        tier.rotate(models::axisAngle({0, 1, 0}, turn)).translate(foot);
        tier.mapUv({0, 0}, {static_cast<float>(kSegments) / 3.0f, 1.0f});
        fir.append(tier);
    }
    return fir;
}

// Rings across a run from `from` to `to`, one every `spacing`, each made by `ring` from the point
// on the ground, the run's sideways direction and how far along it lies (0..1); the ends close in
// a point just above the ground.
template <typename Ring>
Mesh run(Place from, Place to, float spacing, Ring&& ring) {
    const float length = std::hypot(to.x - from.x, to.z - from.z);
    // Rounding up keeps the rings no farther apart than `spacing`: a length of 100 at 45 gives 3
    // sections and 4 rings. Even a very short run gets 2.
    const int sections = std::max(2, static_cast<int>(std::ceil(length / spacing)));
    // Sideways is the run's direction turned a quarter in the ground plane, so a run towards +x
    // has +z as its side. A run of no length takes +x, which avoids dividing by zero.
    const Vec3 side = length > 0.0f ? Vec3{-(to.z - from.z) / length, 0.0f, (to.x - from.x) / length}
                                    : Vec3{1.0f, 0.0f, 0.0f};
    auto ground = [&](float t) {
        const float x = from.x + (to.x - from.x) * t, z = from.z + (to.z - from.z) * t;
        return Vec3{x, groundHeight(x, z), z};
    };
    std::vector<std::vector<Vec3>> rings;
    rings.push_back({ground(0.0f) + Vec3{0, 6, 0}});
    for (int i = 0; i <= sections; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sections);
        rings.push_back(ring(ground(t), side, t));
    }
    rings.push_back({ground(1.0f) + Vec3{0, 6, 0}});
    // The winding depends on the order in which `ring` lists its points, so it is settled here for
    // hedges and walls alike.
    Mesh m = outward(models::loft(rings));
    return m.mapUv({0, 0}, {1.0f, std::max(1.0f, length / 120.0f)});
}

}  // namespace

void SetPieces::firClump(Place at, float radius, float height, std::uint32_t seed) {
    Random random(seed);
    // One fir more for each full 55 of radius: 120 gives 3, and from 275 on the count stays at 6.
    const int count = std::clamp(static_cast<int>(radius / 55.0f) + 1, 1, 6);
    for (int i = 0; i < count; ++i) {
        // The first fir stands in the middle and is the tallest; the others ring it, lower.
        const float angle = random.uniform(0.0f, 2.0f * kPi);
        const float out = i == 0 ? 0.0f : random.uniform(0.45f, 1.0f) * radius;
        const float shrink = random.uniform(0.62f, 0.9f);
        const float x = at.x + std::cos(angle) * out, z = at.z + std::sin(angle) * out;
        const float tall = i == 0 ? height : height * shrink;
        // The generator is shared with farFir, so each fir's place depends on those before it.
        // Raising `height` from 260 to 261 gives the first fir a fourth tier, hence two more
        // draws, and shifts the rest.
        needles_.append(farFir({x, groundHeight(x, z), z}, tall, random));
    }
}

void SetPieces::hedge(Place from, Place to, float height, std::uint32_t seed) {
    // The remainder keeps the noise offset small, below 362, for any seed. Seeds 977 apart share
    // an offset but still differ through the seed given to the noise.
    const float phase = static_cast<float>(seed % 977) * 0.37f;
    needles_.append(run(from, to, 45.0f, [&](Vec3 foot, Vec3 side, float t) {
        const float swell = 0.7f + 0.3f * fractalNoise(t * 9.0f + phase, phase, 2, seed);
        const float top = height * swell;
        const float half = std::max(28.0f, height * 0.42f) * (0.8f + 0.4f * swell);
        const Vec3 up{0, 1, 0};
        // The section goes from one foot over the top to the other, slightly lopsided. Its feet
        // lie 12 below the ground height of the centre line, which hides gaps where the land
        // slopes sideways.
        return std::vector<Vec3>{foot - side * half - up * 12.0f,
                                 foot - side * (half * 1.1f) + up * (top * 0.45f),
                                 foot - side * (half * 0.55f) + up * (top * 0.92f),
                                 foot + up * top,
                                 foot + side * (half * 0.6f) + up * (top * 0.9f),
                                 foot + side * (half * 1.1f) + up * (top * 0.5f),
                                 foot + side * half - up * 12.0f};
    }));
}

void SetPieces::stoneWall(Place from, Place to, float height, std::uint32_t seed) {
    const float phase = static_cast<float>(seed % 613) * 0.41f;
    stone_.append(run(from, to, 35.0f, [&](Vec3 foot, Vec3 side, float t) {
        const float top = height * (0.8f + 0.2f * fractalNoise(t * 14.0f + phase, 0.5f, 2, seed));
        // The foot's half-width depends on the nominal height, so the sides stay straight while
        // the top wavers. A height of 100 gives 30 at the foot and 18 at the coping; low walls
        // keep at least 20.
        const float base = std::max(20.0f, height * 0.3f), cope = base * 0.6f;
        const Vec3 up{0, 1, 0};
        return std::vector<Vec3>{foot - side * base - up * 10.0f, foot - side * cope + up * top,
                                 foot + side * cope + up * top, foot + side * base - up * 10.0f};
    }));
}

void SetPieces::woodpile(Place at, float heading, float length, std::uint32_t seed) {
    Random random(seed);
    const float g = groundHeight(at.x, at.z);
    const models::Quat along = models::axisAngle({0, 0, 1}, 90.0f);
    const models::Quat turn = models::axisAngle({0, 1, 0}, -heading);
    // Three rows of logs, fewer in each row up the stack.
    constexpr float kLog = 14.0f;
    for (int row = 0; row < 3; ++row) {
        const int logs = 4 - row;
        for (int i = 0; i < logs; ++i) {
            // Logs are centred across the stack: four lie at -42, -14, 14 and 42, the three above
            // at -28, 0 and 28, over the gaps.
            const float across = (static_cast<float>(i) - static_cast<float>(logs - 1) * 0.5f) * kLog * 2.0f;
            const float reach = length * random.uniform(0.85f, 1.0f);
            const float shift = random.uniform(-8.0f, 8.0f);
            // The order matters: centre the log on its length, lay it down, lift it to its row,
            // turn the stack to its heading, then move it into place. Rows rise by 23.8, less than
            // a log's 28 thickness, so they nestle.
            Mesh log = models::cylinder(kLog, reach, 6, true)
                           .translate({0, -reach * 0.5f, 0})
                           .rotate(along)
                           .translate({shift, kLog + static_cast<float>(row) * kLog * 1.7f, across})
                           .rotate(turn)
                           .translate({at.x, g - 4.0f, at.z});
            wood_.append(log.mapUv({0, 0}, {1.0f, 2.0f}));
        }
    }
}

void SetPieces::bush(Place at, float size, std::uint32_t seed) {
    const float g = groundHeight(at.x, at.z);
    const float phase = static_cast<float>(seed % 331) * 0.53f;
    Mesh m = models::sphere(size * 0.5f, 7, 4);
    // Noise is read from the sphere's local coordinates divided by `size`, so lumps scale with the
    // bush; `size` must not be zero. The lowest point ends 10 below ground whatever the noise
    // gives.
    m.deform([&](Vec3 p) {
        const float k =
            0.75f + 0.5f * fractalNoise(p.x / size * 3.0f + phase, p.z / size * 3.0f + p.y / size, 2, seed);
        // Its foot sunk a little into the ground, its crown lumpy.
        return Vec3{p.x * k * 1.3f + at.x, (p.y + size * 0.5f) * (0.5f + 0.5f * k) + g - 10.0f,
                    p.z * k * 1.3f + at.z};
    });
    leaves_.append(m);
}

std::size_t SetPieces::triangles() const {
    return needles_.faces.size() + stone_.faces.size() + wood_.faces.size() + leaves_.faces.size();
}

void SetPieces::append(const SetPieces& other) {
    needles_.append(other.needles_);
    stone_.append(other.stone_);
    wood_.append(other.wood_);
    leaves_.append(other.leaves_);
}

bool SetPieces::everyPoint(const std::function<bool(const Vec3&)>& fits) const {
    // Stops at the first point that fails; with no pieces the answer is true.
    for (const Mesh* m : {&needles_, &stone_, &wood_, &leaves_}) {
        for (const Vec3& p : m->positions) {
            if (!fits(p)) {
                return false;
            }
        }
    }
    return true;
}

// Callable only on an rvalue, as in std::move(pieces).parts(name), because the meshes are moved
// into the result. Empty meshes yield no part, so the list may hold from none to four.
std::vector<Part> SetPieces::parts(const std::string& object) && {
    std::vector<Part> out;
    if (!needles_.faces.empty()) {
        out.push_back({object, std::move(needles_.setMaterial(kFirNeedles)), 40.0f, 0, Charting::Unwrapped});
    }
    // Leaves share the needles' material but stay a separate part, with 24 in place of 40.
    if (!leaves_.faces.empty()) {
        out.push_back({object, std::move(leaves_.setMaterial(kFirNeedles)), 24.0f, 0, Charting::Unwrapped});
    }
    if (!stone_.faces.empty()) {
        out.push_back({object, std::move(stone_.setMaterial(kStone)), 16.0f, 0, Charting::Unwrapped});
    }
    if (!wood_.faces.empty()) {
        out.push_back({object, std::move(wood_.setMaterial(kBark)), 10.0f, 0, Charting::Unwrapped});
    }
    return out;
}

}  // namespace assets::village
