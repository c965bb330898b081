#include "assets/village/banks.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/scene_data/camera_shots.hpp"
#include "assets/scene_data/flight_paths.hpp"
#include "world/named_places.hpp"

namespace assets::village {

namespace {

namespace place = ::world::place;
using scene_data::TrackDefinition;
using ::world::Place;
using ::world::Point;

constexpr float kFarPlane = 900.0f;
constexpr float kMarchStep = 15.0f;
// Where along an open ray the bank is raised, nearest the middle of 500..900 first.
constexpr float kBankDistances[] = {760.0f, 820.0f, 700.0f, 860.0f, 640.0f, 890.0f, 580.0f, 520.0f};
constexpr float kBankAboveRay = 45.0f;
constexpr float kBankRadius = 230.0f;
constexpr float kBankFall = 150.0f;  // how far the bank's face drops over its radius
// Half the view across and up (54 and 44 degrees) with room for the camera's lag behind its target.
constexpr float kYawReach = 38.0f;
constexpr float kPitchReach = 30.0f;
constexpr float kDegree = 0.017453292f;
// The banks are spread over this reach and smoothed over it again, so that neighbouring raises
// merge into long, rounded banks instead of standing as separate mounds.
constexpr int kSpreadCells = 9;
// The reach over which the banks' peaks, where they meet what they may not rise into, are rounded.
constexpr int kRoundCells = 4;
constexpr float kRoundingDrop = 8.0f;  // how far a peak's tip may be lowered to round it
// The close shot of the crow, which must show it standing against the sky.
constexpr std::size_t kCrowShot = 6;
// The shot down the lane at eye height: the land under it keeps further below the camera, so the
// banks raised round the lane never lift it to the lens (what stands on the land keeps the usual
// distance).
constexpr std::size_t kLaneShot = 7;
constexpr float kEyeClearance = 90.0f;
constexpr float kLaneEyeClearance = 140.0f;
// The patch under the moon, and how far round its way the land keeps its own shape.
constexpr std::size_t kPatchShot = 9;
constexpr float kPatchShotOpenLand = 420.0f;
constexpr float kPatchShotOpenUpTo = -60.0f;  // north of this it climbs the hut's knoll

using Eye = ShotEye;

float headingTo(const Point& from, const Point& to, float& pitch) {
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    pitch = std::atan2(dy, std::hypot(dx, dz)) / kDegree;
    return std::atan2(dz, dx) / kDegree;
}

Point along(const Point& a, const Point& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

struct FlyerPoint {
    Point at;
    float over, sideways;  // the room the flyer needs below it and round it
};

// The flyers' ways, key to key every 40 units: the banks keep below them with the room each kind
// needs (witches on their brooms the most, then ghosts, bats and skulls).
std::vector<FlyerPoint> flyerPoints() {
    constexpr float kRoom[][2] = {{340, 270}, {340, 270}, {130, 70}, {130, 70},
                                  {40, 30},   {35, 30},   {35, 30},  {35, 30}};
    std::vector<FlyerPoint> points;
    for (std::size_t t = 0; t < scene_data::kFlightPaths.size(); ++t) {
        const TrackDefinition& path = scene_data::kFlightPaths[t];
        const float over = kRoom[std::min<std::size_t>(t, 7)][0],
                    sideways = kRoom[std::min<std::size_t>(t, 7)][1];
        for (int k = 0; k < path.keyCount; ++k) {
            const Point& a = path.keys[static_cast<std::size_t>(k)].at;
            const Point& b = path.keys[static_cast<std::size_t>((k + 1) % path.keyCount)].at;
            const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.z - a.z) / 40.0f));
            for (int i = 0; i < steps; ++i) {
                points.push_back(
                    {along(a, b, static_cast<float>(i) / static_cast<float>(steps)), over, sideways});
            }
        }
    }
    return points;
}

// How far to either side of the line from the crow's close shot's camera through the crow the
// crow's width reaches, at `s` along it, growing with the distance.
float crowWedge(float s) {
    return 20.0f + s * 0.1f;
}

float distanceTo(Place p, float x, float z) {
    return std::hypot(x - p.x, z - p.z);
}

}  // namespace

float hollowBack(float x, float z) {
    const float dx = x - place::kPumpkin.x, dz = z - place::kPumpkin.z;
    const float d = std::hypot(dx, dz);
    if (d < 1.0f) {
        return 0.0f;
    }
    const float t = std::clamp((dz / d + 0.25f) / 0.9f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::vector<ShotEye> shotEyes() {
    std::vector<Eye> eyes;
    for (std::size_t index = 0; index < scene_data::kCameraShots.size(); ++index) {
        const TrackDefinition& shot = scene_data::kCameraShots[index];
        const std::size_t first = eyes.size();
        bool looking = false;
        Point look{};
        for (int k = 0; k + 1 < shot.keyCount; ++k) {
            const scene_data::Key& from = shot.keys[static_cast<std::size_t>(k)];
            const scene_data::Key& to = shot.keys[static_cast<std::size_t>(k + 1)];
            const float length = std::hypot(to.at.x - from.at.x, to.at.y - from.at.y, to.at.z - from.at.z);
            const int steps = std::max(1, static_cast<int>(length / 40.0f));
            for (int i = 0; i <= steps; ++i) {
                const Point p = along(from.at, to.at, static_cast<float>(i) / static_cast<float>(steps));
                float pitch = 0.0f;
                const float yaw = headingTo(p, to.at, pitch);
                eyes.push_back({p, yaw, pitch});
                if (looking) {
                    const float y = headingTo(p, look, pitch);
                    eyes.push_back({p, y, pitch, true, look});
                }
                if (from.hasLook) {
                    const float y = headingTo(p, from.look, pitch);
                    eyes.push_back({p, y, pitch, true, from.look});
                }
            }
            if (from.hasLook) {
                looking = true;
                look = from.look;
            }
        }
        for (std::size_t e = first; e < eyes.size(); ++e) {
            eyes[e].shot = index;
        }
    }
    return eyes;
}

BankField::BankField(const std::function<float(float, float)>& land) {
    x0_ = place::kMinX;
    z0_ = place::kMinZ;
    columns_ = static_cast<int>((place::kMaxX - place::kMinX) / kCell) + 2;
    rows_ = static_cast<int>((place::kMaxZ - place::kMinZ) / kCell) + 2;
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    std::vector<float> base(cells);
    cap_.assign(cells, 1e9f);
    auto index = [&](int c, int r) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    };
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            base[index(c, r)] =
                land(x0_ + static_cast<float>(c) * kCell, z0_ + static_cast<float>(r) * kCell);
        }
    }
    top_ = base;

    // What the banks may not rise into: a cone round every camera and flyer position, the village's
    // fixed places, the lane through the village and the eye ring's low ground.
    auto stamp = [&](std::vector<float>& grid, float x, float z, float radius, auto&& value) {
        const int c0 = std::max(0, static_cast<int>((x - radius - x0_) / kCell));
        const int c1 = std::min(columns_ - 1, static_cast<int>((x + radius - x0_) / kCell) + 1);
        const int r0 = std::max(0, static_cast<int>((z - radius - z0_) / kCell));
        const int r1 = std::min(rows_ - 1, static_cast<int>((z + radius - z0_) / kCell) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const float d = std::hypot(x0_ + static_cast<float>(c) * kCell - x,
                                           z0_ + static_cast<float>(r) * kCell - z);
                if (d <= radius) {
                    value(grid[index(c, r)], d);
                }
            }
        }
    };
    // Both grids keep below the cameras' and the flyers' ways.
    wayCap_ = cap_;
    // `clear` below the way for the land, `standClear` for what stands on it.
    auto keepBelow = [&](float x, float y, float z, float clear, float sideways, float standClear) {
        for (std::vector<float>* grid : {&cap_, &wayCap_}) {
            const float below = grid == &cap_ ? clear : standClear;
            stamp(*grid, x, z, sideways + 450.0f, [&](float& cap, float d) {
                cap = std::min(cap, y - below + std::max(0.0f, d - sideways) * 0.8f);
            });
        }
    };
    const std::vector<Eye> eyes = shotEyes();
    for (const Eye& e : eyes) {
        keepBelow(e.at.x, e.at.y, e.at.z, e.shot == kLaneShot ? kLaneEyeClearance : kEyeClearance, 150.0f,
                  kEyeClearance);
    }
    // Nor into the line from a camera to the foot of what it looks at: a bank never hides a subject.
    // What stands on the land keeps out of the same lines only between the camera and the subject:
    // past the subject it hides nothing.
    for (const Eye& e : eyes) {
        const float dx = e.target.x - e.at.x, dz = e.target.z - e.at.z;
        const float length = std::hypot(dx, dz);
        if (!e.subject || length > kFarPlane || length < 1.0f) {
            continue;  // past the far plane a bank hides nothing the camera would have shown
        }
        // The lane shot looks over the pumpkin patch's rim at the figure's head: there the line
        // runs to the head, and the rim may hide the figure's vines below it.
        const float footY = e.shot == kLaneShot ? e.target.y : at(base, e.target.x, e.target.z);
        auto lineCap = [&](float t, float d) {
            return e.at.y + (footY - e.at.y) * t - 30.0f + std::max(0.0f, d - 80.0f);
        };
        const int steps = std::max(1, static_cast<int>(length / kCell));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float x = e.at.x + dx * t, z = e.at.z + dz * t;
            stamp(cap_, x, z, 200.0f, [&](float& cap, float d) { cap = std::min(cap, lineCap(t, d)); });
        }
        const float x0 = std::min(e.at.x, e.target.x) - 200.0f, x1 = std::max(e.at.x, e.target.x) + 200.0f;
        const float z0 = std::min(e.at.z, e.target.z) - 200.0f, z1 = std::max(e.at.z, e.target.z) + 200.0f;
        const int c0 = std::max(0, static_cast<int>((x0 - x0_) / kCell)),
                  c1 = std::min(columns_ - 1, static_cast<int>((x1 - x0_) / kCell) + 1);
        const int r0 = std::max(0, static_cast<int>((z0 - z0_) / kCell)),
                  r1 = std::min(rows_ - 1, static_cast<int>((z1 - z0_) / kCell) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const float px = x0_ + static_cast<float>(c) * kCell - e.at.x,
                            pz = z0_ + static_cast<float>(r) * kCell - e.at.z;
                const float along = (px * dx + pz * dz) / length;
                const float aside = std::fabs(px * dz - pz * dx) / length;
                if (along > length || aside > 200.0f) {
                    continue;
                }
                const float t = std::max(0.0f, along) / length;
                float& cap = wayCap_[index(c, r)];
                cap = std::min(cap, lineCap(t, along < 0.0f ? std::hypot(along, aside) : aside));
            }
        }
    }
    for (const FlyerPoint& p : flyerPoints()) {
        keepBelow(p.at.x, p.at.y, p.at.z, p.over, p.sideways, p.over);
    }
    // The patch shot pans low across the open land by its way, from the patch towards the hut: no
    // bank rises there to fill its picture; what closes the views beyond stands on the land.
    for (const Eye& e : eyes) {
        if (e.shot != kPatchShot || e.at.z > kPatchShotOpenUpTo) {
            continue;
        }
        const int c0 = std::max(0, static_cast<int>((e.at.x - kPatchShotOpenLand - x0_) / kCell));
        const int c1 =
            std::min(columns_ - 1, static_cast<int>((e.at.x + kPatchShotOpenLand - x0_) / kCell) + 1);
        const int r0 = std::max(0, static_cast<int>((e.at.z - kPatchShotOpenLand - z0_) / kCell));
        const int r1 = std::min(rows_ - 1, static_cast<int>((e.at.z + kPatchShotOpenLand - z0_) / kCell) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const float d = std::hypot(x0_ + static_cast<float>(c) * kCell - e.at.x,
                                           z0_ + static_cast<float>(r) * kCell - e.at.z);
                float& cap = cap_[index(c, r)];
                cap = std::min(cap, base[index(c, r)] + std::max(0.0f, d - kPatchShotOpenLand) * 0.8f);
            }
        }
    }
    // The crow's close shot shows it against the sky: behind it, along every line from the camera
    // past the crow, the land keeps below the line through the crow's feet. Beside the crow the
    // land rises again only gently, but what stands on it may rise at once.
    const float crowFeet = ::world::kCrowCentre.y - ::world::kCrowHeight * 0.5f;
    for (const Eye& e : eyes) {
        if (e.shot != kCrowShot) {
            continue;
        }
        crowEyes_.push_back(e.at);
        const float dx = ::world::kCrowCentre.x - e.at.x, dz = ::world::kCrowCentre.z - e.at.z;
        const float toCrow = std::hypot(dx, dz);
        const float fall = (crowFeet - e.at.y) / toCrow;  // height per unit along the ground
        for (float s = toCrow * 0.8f; s <= kFarPlane; s += kCell) {
            const float y = e.at.y + fall * s - 10.0f;
            // The crow's width seen from the camera, growing with the distance; beside it the land
            // may rise again, gently.
            const float sideways = crowWedge(s);
            const float x = e.at.x + dx / toCrow * s, z = e.at.z + dz / toCrow * s;
            stamp(cap_, x, z, sideways + 250.0f,
                  [&](float& cap, float d) { cap = std::min(cap, y + std::max(0.0f, d - sideways) * 0.5f); });
            stamp(wayCap_, x, z, sideways + kCell, [&](float& cap, float) { cap = std::min(cap, y); });
        }
    }
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const float x = x0_ + static_cast<float>(c) * kCell, z = z0_ + static_cast<float>(r) * kCell;
            const float ring = std::fabs(std::hypot(x, z) - place::kEyeRing);
            float& way = wayCap_[index(c, r)];
            way = std::min(way, place::kEyeRingGround - 12.0f + std::max(0.0f, ring - 70.0f) * 0.9f);
        }
    }
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const float x = x0_ + static_cast<float>(c) * kCell, z = z0_ + static_cast<float>(r) * kCell;
            float& cap = cap_[index(c, r)];
            auto keepFlat = [&](float d, float reach, float floor) {
                cap = std::min(cap, d < reach ? floor - 200.0f : floor + (d - reach) * 1.3f);
            };
            const float hx = std::max({place::kHutMin.x - x, 0.0f, x - place::kHutMax.x});
            const float hz = std::max({place::kHutMin.z - z, 0.0f, z - place::kHutMax.z});
            keepFlat(std::hypot(hx, hz), 70.0f, place::kHutFloor);
            const float gx = std::max({place::kRailingMin.x - x, 0.0f, x - place::kRailingMax.x});
            const float gz = std::max({place::kRailingMin.z - z, 0.0f, z - place::kRailingMax.z});
            keepFlat(std::hypot(gx, gz), 120.0f, place::kGraveyardGround);
            keepFlat(distanceTo(place::kPumpkin, x, z), 300.0f - 110.0f * hollowBack(x, z),
                     place::kPumpkinGround + 40.0f);
            keepFlat(distanceTo(place::kCrowPost, x, z), 200.0f, -800.0f);
            keepFlat(distanceTo(place::kDeadOak, x, z), 150.0f, place::kGraveyardGround);
            keepFlat(std::hypot(x - place::kMailbox.x, z - place::kMailbox.z), 150.0f, -800.0f);
            const float ring = std::fabs(std::hypot(x, z) - place::kEyeRing);
            cap = std::min(cap, place::kEyeRingGround - 12.0f + std::max(0.0f, ring - 70.0f) * 0.9f);
        }
    }

    // Every open ray of every view, and a bank where it can rise across it.
    for (const Eye& e : eyes) {
        for (float yaw = e.yaw - kYawReach; yaw <= e.yaw + kYawReach; yaw += 2.0f) {
            for (const float down : {0.12f, 0.5f, 1.0f, 1.7f, 2.5f, 3.5f, 5.0f, 7.0f, 9.5f, 13.0f, 17.0f}) {
                if (std::fabs(-down - e.pitch) > kPitchReach) {
                    continue;
                }
                const float cp = std::cos(down * kDegree);
                const Point dir{cp * std::cos(yaw * kDegree), -std::sin(down * kDegree),
                                cp * std::sin(yaw * kDegree)};
                bool met = false;
                for (float s = kMarchStep; s <= kFarPlane && !met; s += kMarchStep) {
                    const float x = e.at.x + dir.x * s, z = e.at.z + dir.z * s;
                    met = at(base, x, z) >= e.at.y + dir.y * s || x < place::kMinX || x > place::kMaxX ||
                          z < place::kMinZ || z > place::kMaxZ;
                }
                if (met) {
                    continue;
                }
                ++openRays_;
                for (const float s : kBankDistances) {
                    const float x = e.at.x + dir.x * s, z = e.at.z + dir.z * s;
                    const float need = e.at.y + dir.y * s + kBankAboveRay;
                    if (at(cap_, x, z) < need) {
                        continue;
                    }
                    stamp(top_, x, z, kBankRadius, [&](float& top, float d) {
                        const float t = d / kBankRadius;
                        top = std::max(top, need - kBankFall * t * t);
                    });
                    break;
                }
            }
        }
    }
    // Long, rounded banks: each raise is spread to its neighbours over the reach (the greatest
    // raise near a place wins), then averaged over the same reach, so no place ends lower than its
    // own raise and neighbouring raises merge into one smooth bank.
    std::vector<float> lift(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        lift[i] = std::max(0.0f, top_[i] - base[i]);
    }
    auto pass = [&](int reach, bool greatest, bool alongRows) {
        const std::vector<float> from = lift;
        const int n = alongRows ? columns_ : rows_, lines = alongRows ? rows_ : columns_;
        for (int line = 0; line < lines; ++line) {
            auto cell = [&](int i) { return alongRows ? index(i, line) : index(line, i); };
            for (int i = 0; i < n; ++i) {
                float value = 0.0f;
                for (int k = -reach; k <= reach; ++k) {
                    const float f = from[cell(std::clamp(i + k, 0, n - 1))];
                    value = greatest ? std::max(value, f) : value + f;
                }
                lift[cell(i)] = greatest ? value : value / static_cast<float>(2 * reach + 1);
            }
        }
    };
    pass(kSpreadCells, true, true);
    pass(kSpreadCells, true, false);
    for (const int reach : {kSpreadCells / 3, kSpreadCells / 3, kSpreadCells - 2 * (kSpreadCells / 3)}) {
        pass(reach, false, true);
        pass(reach, false, false);
    }
    // Where the banks meet what they may not rise into they take its shape, which peaks between
    // the ways kept clear: those tips are blunted by averaging (losing at most kRoundingDrop, so
    // the views stay closed), and the land keeps below what it may not rise into.
    for (std::size_t i = 0; i < cells; ++i) {
        lift[i] = std::max(0.0f, std::min(lift[i], cap_[i] - base[i]));
    }
    const std::vector<float> allowed = lift;
    for (const int reach : {kRoundCells / 2, kRoundCells - kRoundCells / 2}) {
        pass(reach, false, true);
        pass(reach, false, false);
    }
    for (std::size_t i = 0; i < cells; ++i) {
        top_[i] = base[i] + std::clamp(lift[i], allowed[i] - kRoundingDrop, allowed[i]);
    }
    // Rough crests: the banks are earth, not a lathe's work.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            float& top = top_[index(c, r)];
            if (top > base[index(c, r)] + 1.0f) {
                const float x = x0_ + static_cast<float>(c) * kCell, z = z0_ + static_cast<float>(r) * kCell;
                top += 36.0f * (fractalNoise(x / 260.0f + 1.7f, z / 260.0f - 4.2f, 3, 17) - 0.35f);
            }
        }
    }
}

bool BankField::behindTheCrow(float x, float y, float z) const {
    const float crowFeet = ::world::kCrowCentre.y - ::world::kCrowHeight * 0.5f;
    for (const Point& eye : crowEyes_) {
        const float dx = ::world::kCrowCentre.x - eye.x, dz = ::world::kCrowCentre.z - eye.z;
        const float toCrow = std::hypot(dx, dz);
        const float s = ((x - eye.x) * dx + (z - eye.z) * dz) / toCrow;
        const float aside = std::fabs((x - eye.x) * dz - (z - eye.z) * dx) / toCrow;
        if (s > toCrow && s < kFarPlane && aside < crowWedge(s) &&
            y > eye.y + (crowFeet - eye.y) / toCrow * s) {
            return true;
        }
    }
    return false;
}

float BankField::at(const std::vector<float>& grid, float x, float z) const {
    const float fx = std::clamp((x - x0_) / kCell, 0.0f, static_cast<float>(columns_ - 1) - 0.001f);
    const float fz = std::clamp((z - z0_) / kCell, 0.0f, static_cast<float>(rows_ - 1) - 0.001f);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
    auto g = [&](int cc, int rr) {
        return grid[static_cast<std::size_t>(rr) * static_cast<std::size_t>(columns_) +
                    static_cast<std::size_t>(cc)];
    };
    return (g(c, r) * (1 - u) + g(c + 1, r) * u) * (1 - v) +
           (g(c, r + 1) * (1 - u) + g(c + 1, r + 1) * u) * v;
}

float BankField::raised(float x, float z, float land) const {
    const float top = at(top_, x, z);
    if (top <= land) {
        return land;
    }
    return std::max(land, std::min(top, at(cap_, x, z)));
}

const BankField& villageBanks(const std::function<float(float, float)>& land) {
    static const BankField field(land);
    return field;
}

}  // namespace assets::village
