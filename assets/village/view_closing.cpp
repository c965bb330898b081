#include "assets/village/view_closing.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/village/banks.hpp"
#include "assets/village/prop_places.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

using ::world::Point;

constexpr float kDegree = 0.017453292f;
constexpr float kFarPlane = 900.0f;
constexpr float kStep = 15.0f;
constexpr float kCell = 25.0f;
// Where along an open ray a piece is stood, the middle of 520..890 first.
constexpr float kPieceDistances[] = {780.0f, 840.0f, 720.0f, 880.0f, 810.0f, 750.0f, 690.0f,
                                     660.0f, 630.0f, 600.0f, 570.0f, 540.0f, 510.0f};
constexpr float kAboveRay = 25.0f;
// Half the view across and up, with room for the camera's lag behind its target.
constexpr float kYawReach = 36.0f;
constexpr float kPitchReach = 28.0f;
constexpr float kDowns[] = {0.12f, 0.5f, 1.0f, 1.7f, 2.5f, 3.5f, 5.0f, 7.0f, 9.5f, 13.0f, 17.0f};

// A grid over the village's square: the ground's height and the tallest piece standing there.
class Reach {
  public:
    Reach() {
        columns_ = static_cast<int>((place::kMaxX - place::kMinX) / kCell) + 2;
        rows_ = static_cast<int>((place::kMaxZ - place::kMinZ) / kCell) + 2;
        ground_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                ground_[index(c, r)] = groundHeight(place::kMinX + static_cast<float>(c) * kCell,
                                                    place::kMinZ + static_cast<float>(r) * kCell);
            }
        }
        top_ = ground_;
    }

    bool inside(float x, float z) const {
        return x > place::kMinX && x < place::kMaxX && z > place::kMinZ && z < place::kMaxZ;
    }
    float top(float x, float z) const { return top_[nearest(x, z)]; }

    // A piece whose outline is `height` over the ground at its middle, falling to half at `radius`.
    void stand(float x, float z, float radius, float height) {
        const int c0 = std::max(0, static_cast<int>((x - radius - place::kMinX) / kCell));
        const int c1 = std::min(columns_ - 1, static_cast<int>((x + radius - place::kMinX) / kCell) + 1);
        const int r0 = std::max(0, static_cast<int>((z - radius - place::kMinZ) / kCell));
        const int r1 = std::min(rows_ - 1, static_cast<int>((z + radius - place::kMinZ) / kCell) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const float d = std::hypot(place::kMinX + static_cast<float>(c) * kCell - x,
                                           place::kMinZ + static_cast<float>(r) * kCell - z);
                if (d <= radius) {
                    float& t = top_[index(c, r)];
                    t = std::max(t, ground_[index(c, r)] + height * (1.0f - 0.5f * d / radius));
                }
            }
        }
    }

  private:
    std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    }
    std::size_t nearest(float x, float z) const {
        const int c = std::clamp(static_cast<int>(std::lround((x - place::kMinX) / kCell)), 0, columns_ - 1);
        const int r = std::clamp(static_cast<int>(std::lround((z - place::kMinZ) / kCell)), 0, rows_ - 1);
        return index(c, r);
    }
    int columns_ = 0, rows_ = 0;
    std::vector<float> ground_, top_;
};

struct Ray {
    Point from;
    Point dir;  // one unit along the ground per unit
};

bool meets(const Reach& reach, const Ray& ray) {
    for (float s = kStep; s <= kFarPlane; s += kStep) {
        const float x = ray.from.x + ray.dir.x * s, z = ray.from.z + ray.dir.z * s;
        if (!reach.inside(x, z) || reach.top(x, z) >= ray.from.y + ray.dir.y * s) {
            return true;
        }
    }
    return false;
}

// Whether a piece reaching `height` over the ground may stand at `p`, `radius` round it.
// Whether a piece reaching `height` over the ground may stand at `p`: clear of the landmarks within
// `radius`, of the ways and sight lines over its body, and of the crow's sky out to the reach of its
// boughs.
bool roomFor(Place p, float radius, float height) {
    if (std::hypot(p.x, p.z) > 2650.0f || !clearOfLandmarks(p, radius + 0.2f * height, 90.0f)) {
        return false;
    }
    const float top = groundHeight(p.x, p.z) + height;
    const float reach = radius + 0.5f * height;
    for (int ring = 0; ring <= 2; ++ring) {
        for (int k = 0; k < 16; k += ring == 0 ? 16 : ring == 1 ? 2 : 1) {
            const float out = reach * static_cast<float>(ring) / 2.0f;
            const float x = p.x + kAround[k][0] * out, z = p.z + kAround[k][1] * out;
            const float need = ring == 2 ? height * 0.6f : height;
            if (standingRoom(x, z) < need || behindTheCrow(x, top, z)) {
                return false;
            }
        }
    }
    return true;
}

// Whether a hedge or wall `height` tall may run `half` either side of `p` along `across`: every 20
// along it, at its middle and at both its faces.
bool runFits(Place p, Place across, float half, float height) {
    const float breadth = std::max(28.0f, height * 0.45f) * 1.3f;
    if (!roomFor(p, 15.0f, height)) {
        return false;
    }
    for (float t = -half; t <= half + 0.1f; t += 20.0f) {
        for (const float side : {-breadth, 0.0f, breadth}) {
            const float x = p.x + across.x * t - across.z * side, z = p.z + across.z * t + across.x * side;
            const float top = groundHeight(x, z) + height;
            if (!clearOfLandmarks({x, z}, 10.0f, 90.0f) || standingRoom(x, z) < height ||
                behindTheCrow(x, top, z)) {
                return false;
            }
        }
    }
    return true;
}

// Whether every point of `piece` keeps below the ways and sight lines and out of the crow's sky:
// on a steep bank a piece's skirt can reach over the land below it further than its spot allows.
bool keepsClear(const SetPieces& piece) {
    return piece.everyPoint([](const Vec3& p) {
        return p.y - groundHeight(p.x, p.z) <= standingRoom(p.x, p.z) && !behindTheCrow(p.x, p.y, p.z);
    });
}

}  // namespace

ClosingFigures closeViews(const std::vector<std::size_t>& shots, SetPieces& pieces) {
    ClosingFigures figures;
    Reach reach;
    Random random(0x0C105E);
    for (const ShotEye& e : shotEyes()) {
        if (std::find(shots.begin(), shots.end(), e.shot) == shots.end()) {
            continue;
        }
        for (float yaw = e.yaw - kYawReach; yaw <= e.yaw + kYawReach; yaw += 2.0f) {
            for (const float down : kDowns) {
                if (std::fabs(-down - e.pitch) > kPitchReach) {
                    continue;
                }
                const float slope = -std::tan(down * kDegree);
                const Ray ray{e.at, {std::cos(yaw * kDegree), slope, std::sin(yaw * kDegree)}};
                if (meets(reach, ray)) {
                    continue;
                }
                ++figures.rays;
                for (const float s : kPieceDistances) {
                    const Place p{e.at.x + ray.dir.x * s, e.at.z + ray.dir.z * s};
                    if (!reach.inside(p.x, p.z)) {
                        continue;
                    }
                    const float ground = groundHeight(p.x, p.z);
                    const float need = e.at.y + slope * s + kAboveRay - ground;
                    if (need > 330.0f) {
                        continue;
                    }
                    const std::uint32_t seed = static_cast<std::uint32_t>(random.next() & 0xFFFFF);
                    // Across the ray, so the piece fills the view's width.
                    const Place across{-ray.dir.z, ray.dir.x};
                    if (need > 150.0f) {
                        // The widest clump there is room for; where the ways pass close, a lone fir.
                        const float height = need * 1.12f + 20.0f;
                        float radius = -1.0f;
                        for (const float r : {std::clamp(height * 0.4f, 60.0f, 140.0f), 50.0f, 0.0f}) {
                            if (roomFor(p, r, height)) {
                                radius = r;
                                break;
                            }
                        }
                        if (radius < 0.0f) {
                            continue;
                        }
                        SetPieces clump;
                        clump.firClump(p, radius, height, seed);
                        if (!keepsClear(clump)) {
                            continue;
                        }
                        pieces.append(clump);
                        reach.stand(p.x, p.z, radius + height * 0.2f, height * 0.8f);
                        ++figures.clumps;
                    } else {
                        const bool wall = need < 60.0f;
                        const float height = wall ? std::max(45.0f, need + 10.0f) : need + 20.0f;
                        // The longest run there is room for along its whole length and breadth.
                        float half = -1.0f;
                        for (const float h : {wall ? 150.0f : 130.0f, 85.0f, 45.0f}) {
                            if (runFits(p, across, h, height)) {
                                half = h;
                                break;
                            }
                        }
                        if (half < 0.0f) {
                            continue;
                        }
                        const Place a{p.x - across.x * half, p.z - across.z * half};
                        const Place b{p.x + across.x * half, p.z + across.z * half};
                        SetPieces run;
                        if (wall) {
                            run.stoneWall(a, b, height, seed);
                        } else {
                            run.hedge(a, b, height, seed);
                        }
                        if (!keepsClear(run)) {
                            continue;
                        }
                        pieces.append(run);
                        ++(wall ? figures.walls : figures.hedges);
                        for (int k = 0; k <= 6; ++k) {
                            const float t = static_cast<float>(k) / 6.0f;
                            reach.stand(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, 30.0f, height * 0.75f);
                        }
                        // Now and then something lies against the run's end.
                        const int extra = random.below(5);
                        const float heading = std::atan2(across.z, across.x) / kDegree;
                        const Place pile{b.x + across.x * 40.0f, b.z + across.z * 40.0f};
                        const Place shrub{a.x - across.x * 35.0f, a.z - across.z * 35.0f};
                        SetPieces beside;
                        if (extra == 0 && roomFor(pile, 80.0f, 80.0f)) {
                            beside.woodpile(pile, heading, 130.0f, seed);
                        } else if (extra == 1 && roomFor(shrub, height * 0.65f, height)) {
                            beside.bush(shrub, height * 0.9f, seed);
                        }
                        if (keepsClear(beside)) {
                            pieces.append(beside);
                        }
                    }
                    ++figures.closed;
                    break;
                }
            }
        }
    }
    figures.triangles = pieces.triangles();
    return figures;
}

ClosingFigures closeOutskirts(SetPieces& pieces) {
    ClosingFigures first = closeViews({2, 6, 7, 10}, pieces);
    ClosingFigures second = closeViews({1, 9}, pieces);
    // Behind the dead oak, past the graveyard's railing, the land falls away between two banks:
    // a dry-stone wall across the graveyard shot's line there, near the far plane.
    // Its far end is lower, where the ways and sight lines leave less room above the land.
    pieces.stoneWall({-955.0f, -1354.0f}, {-1045.0f, -1228.0f}, 100.0f, 0x9A7E);
    pieces.stoneWall({-1045.0f, -1228.0f}, {-1120.0f, -1140.0f}, 65.0f, 0x9A7F);
    second.walls += 2;
    ++second.closed;
    // Firs on the hollow's back wall just west of the figure, where the big pumpkin's view slips
    // between the pieces the closing pass stood there.
    // The tallest that keeps clear at each spot.
    std::uint32_t seed = 0xF1A7;
    for (const Place at :
         {Place{-890.0f, 185.0f}, Place{-960.0f, 165.0f}, Place{-850.0f, 215.0f}, Place{-925.0f, 200.0f},
          Place{-1010.0f, 150.0f}, Place{-800.0f, 205.0f}, Place{-865.0f, 150.0f}, Place{-940.0f, 135.0f}}) {
        for (const float height : {150.0f, 125.0f, 105.0f}) {
            SetPieces clump;
            clump.firClump(at, height * 0.3f, height, seed++);
            if (keepsClear(clump)) {
                pieces.append(clump);
                ++second.clumps;
                break;
            }
        }
    }
    // Bushes behind the hut's north-east corner, where the garden path shot's view slips past it.
    for (const Place at : {Place{-1000.0f, 965.0f}, Place{-1085.0f, 990.0f}}) {
        SetPieces bush;
        bush.bush(at, 95.0f, 0xB05E);
        if (keepsClear(bush)) {
            pieces.append(bush);
        }
    }
    second.triangles = pieces.triangles();
    first.rays += second.rays;
    first.closed += second.closed;
    first.clumps += second.clumps;
    first.hedges += second.hedges;
    first.walls += second.walls;
    first.triangles = second.triangles;
    return first;
}

std::vector<Part> outskirtParts() {
    SetPieces pieces;
    closeOutskirts(pieces);
    return std::move(pieces).parts("Outskirts");
}

}  // namespace assets::village
