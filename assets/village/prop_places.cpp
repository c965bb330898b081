#include "assets/village/prop_places.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/image/noise.hpp"
#include "assets/village/banks.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

// The shot up the lane at eye height, counted from track 8.
constexpr std::size_t kLaneShotIndex = 7;

float distance(Place a, Place b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Follows the lane's bend: `out` is added to the centre line's x at this z, so negative values lie
// west of it.
Place roadSide(float z, float out) {
    return {roadCentreX(z) + out, z};
}

// Scatters `count` places over the ring from rMin to rMax round `centre`, each clear of the
// landmarks and of each other by `spacing`.
std::vector<Place> scatter(std::uint64_t seed, int count, Place centre, float rMin, float rMax,
                           float clearance, float spacing, std::vector<Place>& taken) {
    Random random(seed);
    std::vector<Place> out;
    // Forty tries per wanted place bound the loop, 1840 for the 46 rocks. A crowded ring can use
    // them up, so the result may hold fewer than `count` places.
    for (int attempt = 0; attempt < count * 40 && static_cast<int>(out.size()) < count; ++attempt) {
        const float a = random.uniform(0.0f, 6.2831853f);
        // Drawing the squared radius keeps the density even over the ring's area. For 1700 to 2580
        // the middle draw gives about 2185, not 2140, because the outer part holds more ground.
        const float r = std::sqrt(random.uniform(rMin * rMin, rMax * rMax));
        const Place p{centre.x + std::cos(a) * r, centre.z + std::sin(a) * r};
        if (p.x < place::kMinX + 150 || p.x > place::kMaxX - 150 || p.z < place::kMinZ + 150 ||
            p.z > place::kMaxZ - 150 || !clearOfLandmarks(p, clearance)) {
            continue;
        }
        bool free = true;
        for (const Place& q : taken) {
            free = free && distance(p, q) >= spacing;
        }
        if (free) {
            out.push_back(p);
            // Recording the place in the caller's list spaces later points of this run, and also
            // those of the next scatter that shares the list.
            taken.push_back(p);
        }
    }
    return out;
}

}  // namespace

bool clearOfLandmarks(Place p, float r, float pumpkinReach) {
    const float road = std::fabs(p.x - roadCentreX(p.z));
    if (road < kRoadHalfWidth + 30.0f + r || std::fabs(road - place::kFenceOffset) < 20.0f + r) {
        return false;
    }
    if (p.x > place::kHutMin.x - 90 - r && p.x < place::kHutMax.x + 120 + r &&
        p.z > place::kHutMin.z - 90 - r && p.z < place::kHutMax.z + 90 + r) {
        return false;
    }
    const bool insideRailing = p.x > place::kRailingMin.x && p.x < place::kRailingMax.x &&
                               p.z > place::kRailingMin.z && p.z < place::kRailingMax.z;
    const float toRailing =
        std::min({std::fabs(p.x - place::kRailingMin.x), std::fabs(p.x - place::kRailingMax.x),
                  std::fabs(p.z - place::kRailingMin.z), std::fabs(p.z - place::kRailingMax.z)});
    if (insideRailing ? toRailing < 15.0f + r
                      : (p.x > place::kRailingMin.x - 15 - r && p.x < place::kRailingMax.x + 15 + r &&
                         p.z > place::kRailingMin.z - 15 - r && p.z < place::kRailingMax.z + 15 + r)) {
        return false;
    }
    const float ring = std::sqrt(p.x * p.x + p.z * p.z);
    return distance(p, place::kPumpkin) > pumpkinReach + r && distance(p, place::kSkeletons) > 110.0f + r &&
           distance(p, place::kMailbox) > 50.0f + r && distance(p, place::kLantern) > 50.0f + r &&
           std::fabs(ring - place::kEyeRing) > 40.0f + r;
}

std::vector<SmallPumpkin> smallPumpkins() {
    std::vector<SmallPumpkin> out;
    // Along the lane's west side, faces to the lane.
    const float west = -kRoadHalfWidth - 48.0f;
    for (float z :
         {-1620.0f, -1210.0f, -830.0f, -470.0f, -150.0f, 180.0f, 530.0f, 900.0f, 1280.0f, 1700.0f}) {
        out.push_back({roadSide(z, west), 24.0f, 8.0f});
    }
    // On the patch round the big one, their faces turned up the hollow's southern slope to the
    // rim where the patch shot looks down from; behind the figure they keep to the hollow's
    // floor, clear of its steep back wall.
    const Place patch[] = {{-185, 70}, {175, 85}, {250, -150}, {-170, -240}, {60, -285}, {-300, -40}};
    const Place rim = place::kPumpkin + Place{0, -630};
    for (const Place& o : patch) {
        const Place p = place::kPumpkin + o;
        const float yaw = std::atan2(rim.z - p.z, rim.x - p.x) * 57.29578f;
        out.push_back({p, 28.0f, yaw});
    }
    for (const SmallPumpkin& p : rimPumpkins()) {
        out.push_back(p);
    }
    // Two by the hut's door.
    out.push_back({place::kHutDoor + Place{70, -70}, 22.0f, 0.0f});
    out.push_back({place::kHutDoor + Place{85, 70}, 19.0f, 10.0f});
    return out;
}

std::vector<SmallPumpkin> rimPumpkins() {
    // The lane shot ends looking from the lane over the hollow's eastern rim at the figure's head.
    // A row of lit pumpkins up the rim's outer slope, just under its crest and either side of that
    // line, faces to the lane, shows the rim for the patch's edge and not a bare bank.
    const std::vector<ShotEye> eyes = shotEyes();
    const auto last = std::find_if(eyes.rbegin(), eyes.rend(),
                                   [](const ShotEye& e) { return e.shot == kLaneShotIndex && e.subject; });
    if (last == eyes.rend()) {
        return {};
    }
    const Place eye{last->at.x, last->at.z};
    const float toFigure = std::atan2(place::kPumpkin.z - eye.z, place::kPumpkin.x - eye.x);
    // Nor does one sit on a tuft or a stone.
    const std::vector<Tuft> tufts = tuftPlaces();
    const std::vector<Rock> rocks = rockPlaces();
    auto onAnother = [&](Place p, float radius) {
        return std::any_of(tufts.begin(), tufts.end(),
                           [&](const Tuft& t) { return distance(p, t.at) < t.width * 0.5f + radius; }) ||
               std::any_of(rocks.begin(), rocks.end(),
                           [&](const Rock& r) { return distance(p, r.at) < r.radius + radius; });
    };
    std::vector<SmallPumpkin> out;
    Random random(0x21A7);
    for (const float turn : {-25.0f, -20.0f, -15.0f, -10.0f, -5.0f, 5.5f, 10.5f, 15.5f, 20.0f, 25.0f}) {
        const float radius = random.uniform(10.0f, 14.5f);
        const float wander = random.uniform(-2.0f, 2.0f);
        const float pullBack = random.uniform(0.0f, 70.0f);
        const float a = toFigure + (turn + wander) * 0.017453292f;
        // The crest: the highest ground on this bearing between the lane and the figure.
        float crest = 0.0f;
        float top = -1e9f;
        for (float d = 160.0f; d <= 600.0f; d += 8.0f) {
            const float h = groundHeight(eye.x + std::cos(a) * d, eye.z + std::sin(a) * d);
            if (h > top) {
                top = h;
                crest = d;
            }
        }
        // The farthest place out from the camera, short of the crest, where it has room to stand.
        // Some stand a little lower down the slope than others, so they keep no straight row.
        std::optional<Place> seat;
        for (float d = 160.0f; d < crest - pullBack; d += 8.0f) {
            const Place p = eye + Place{std::cos(a) * d, std::sin(a) * d};
            if (clearOfLandmarks(p, radius) && standingRoom(p.x, p.z) >= radius * 1.7f + 6.0f &&
                !onAnother(p, radius)) {
                seat = p;
            }
        }
        if (seat) {
            const float yaw = std::atan2(eye.z - seat->z, eye.x - seat->x) * 57.29578f;
            out.push_back({*seat, radius, yaw});
        }
    }
    return out;
}

// Rocks, tufts and bare trees treat these places as occupied, so a changed offset can also
// rearrange them.
std::vector<Headstone> headstones() {
    const Place s = place::kSkeletons;
    return {
        {s + Place{0, 52}, 58, 92, 0},    // the one a skeleton slumps against
        {s + Place{-6, -62}, 64, 70, 4},  // the one another peers over
        {s + Place{-150, 20}, 52, 84, -8},      {s + Place{-235, -40}, 60, 100, 6, true},
        {s + Place{-100, -175}, 56, 78, -3},    {s + Place{-200, -195}, 50, 70, 12},
        {s + Place{80, -150}, 54, 88, -10},     {s + Place{-300, 75}, 48, 66, 9},
        {s + Place{-70, 120}, 50, 74, 3, true}, {s + Place{130, 60}, 46, 64, -14},
        {s + Place{-320, -150}, 58, 90, -5},
    };
}

std::vector<Place> headstonePlaces() {
    std::vector<Place> out;
    for (const Headstone& h : headstones()) {
        out.push_back(h.at);
    }
    return out;
}

std::vector<Rock> rockPlaces() {
    std::vector<Place> taken = headstonePlaces();
    std::vector<Rock> out;
    Random random(0x50C5);
    for (const Place& p : scatter(0x50C4, 46, {0, 200}, 150.0f, 2700.0f, 40.0f, 120.0f, taken)) {
        out.push_back({p, random.uniform(14.0f, 46.0f), random.uniform(0.45f, 0.8f),
                       random.uniform(0.0f, 180.0f), static_cast<std::uint32_t>(random.next() & 0xFFFF)});
    }
    for (const Rock& r : laneBankRocks()) {
        out.push_back(r);
    }
    return out;
}

std::vector<Rock> laneBankRocks() {
    // Stones half sunk in the lane's banks, low enough for the ways over them.
    std::vector<Rock> out;
    Random random(0x5A7E);
    for (float z = -1100.0f; z <= 400.0f; z += 75.0f) {
        const float side = random.below(2) == 0 ? -1.0f : 1.0f;
        const float jitter = random.uniform(-25.0f, 25.0f);
        const float out0 = random.uniform(kRoadHalfWidth + 70.0f, 460.0f);
        const float radius = random.uniform(16.0f, 30.0f);
        const float flatten = random.uniform(0.45f, 0.7f);
        const float turn = random.uniform(0.0f, 180.0f);
        const auto seed = static_cast<std::uint32_t>(random.next() & 0xFFFF);
        const Place p = roadSide(z + jitter, side * out0);
        if (clearOfLandmarks(p, radius) && standingRoom(p.x, p.z) > radius * flatten * 1.2f + 4.0f) {
            out.push_back({p, radius, flatten, turn, seed});
        }
    }
    return out;
}

std::vector<Tuft> tuftPlaces() {
    std::vector<Place> taken = headstonePlaces();
    std::vector<Tuft> out;
    Random random(0x7F7);
    // None grows up to a camera passing low over it.
    const std::vector<ShotEye> eyes = shotEyes();
    for (const Place& p : scatter(0x7F6, 120, {-200, 0}, 100.0f, 2400.0f, 10.0f, 55.0f, taken)) {
        const bool bush = random.uniform() < 0.22f;
        const Tuft tuft{p, bush ? random.uniform(60.0f, 95.0f) : random.uniform(26.0f, 44.0f),
                        bush ? random.uniform(70.0f, 110.0f) : random.uniform(36.0f, 56.0f),
                        random.uniform(0.0f, 180.0f)};
        const float top = groundHeight(p.x, p.z) + tuft.height;
        const bool underAnEye = std::any_of(eyes.begin(), eyes.end(), [&](const ShotEye& e) {
            return e.at.y < top + 40.0f && distance(p, {e.at.x, e.at.z}) < tuft.width * 0.5f + 60.0f;
        });
        if (!underAnEye) {
            out.push_back(tuft);
        }
    }
    // Grass along the fence's foot.
    for (const FencePost& f : fencePosts()) {
        out.push_back({f.at + Place{14, 30}, random.uniform(28.0f, 42.0f), random.uniform(40.0f, 60.0f),
                       random.uniform(0.0f, 180.0f)});
    }
    for (const Tuft& t : laneBankTufts()) {
        out.push_back(t);
    }
    return out;
}

std::vector<Tuft> laneBankTufts() {
    // Rough grass over the banks either side of the lane, where the lane shots see them rise,
    // from the pumpkins' stretch over the crest at the bend and past the crow's post to the garden.
    std::vector<Tuft> out;
    Random random(0x1A7E);
    for (float z = -1150.0f; z <= 760.0f; z += 22.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            const float jitter = random.uniform(-10.0f, 10.0f);
            const float out0 = random.uniform(kRoadHalfWidth + 55.0f, 480.0f);
            const float height = random.uniform(24.0f, 40.0f);
            const float width = random.uniform(34.0f, 54.0f);
            const float turn = random.uniform(0.0f, 180.0f);
            const float shrub = random.uniform();
            const float shrubHeight = random.uniform(60.0f, 90.0f);
            const float shrubWidth = random.uniform(70.0f, 105.0f);
            const Place p = roadSide(z + jitter, side * out0);
            // Clear of the flyers' and cameras' ways: the lane's skull skims these banks, so
            // under its loop the grass grows shorter; where there is room, now and then a shrub.
            const float room = standingRoom(p.x, p.z) - 4.0f;
            if (!clearOfLandmarks(p, shrub < 0.25f ? 50.0f : 12.0f)) {
                continue;
            }
            if (shrub < 0.25f && room >= shrubHeight + 10.0f) {
                out.push_back({p, shrubHeight, shrubWidth, turn});
            } else if (const float tall = std::min(height, room); tall >= 14.0f) {
                out.push_back({p, tall, width * (0.6f + 0.4f * tall / height), turn});
            }
        }
    }
    return out;
}

std::vector<TreePlace> firPlaces() {
    std::vector<Place> taken;
    std::vector<TreePlace> out;
    Random random(0xF1F);
    // The forest edge inside the eye ring, thin enough to see eyes between the trunks, and the
    // dark forest behind it; a few firs stand nearer, round the hut.
    for (const Place& p : scatter(0xF1E, 115, {0, 0}, 1700.0f, 2580.0f, 160.0f, 190.0f, taken)) {
        const TreePlace tree{p, random.uniform(0.8f, 1.25f),
                             static_cast<std::uint32_t>(random.next() & 0xFFFF)};
        // Near the ring a fir's skirts would hide a wide arc of it; only bare trunks stand there.
        if (std::sqrt(p.x * p.x + p.z * p.z) < 2300.0f) {
            out.push_back(tree);
        }
    }
    for (const Place& p : scatter(0xF1D, 130, {0, 0}, 3000.0f, 3600.0f, 170.0f, 190.0f, taken)) {
        out.push_back({p, random.uniform(0.9f, 1.4f), static_cast<std::uint32_t>(random.next() & 0xFFFF)});
    }
    // A few firs frame the hut from behind (north and west), never between it and the lane, and
    // one stands at either end of its yard, closing the land beside the hut seen from the south.
    const Place behindHut[] = {{-1700, 1150}, {-1380, 370}, {-1820, 430}, {-915, 350}};
    for (const Place& p : behindHut) {
        out.push_back({p, random.uniform(0.85f, 1.1f), static_cast<std::uint32_t>(random.next() & 0xFFFF)});
    }
    return out;
}

std::vector<TreePlace> bareTreePlaces() {
    std::vector<Place> taken;
    for (const TreePlace& t : firPlaces()) {
        taken.push_back(t.at);
    }
    for (const Place& p : headstonePlaces()) {
        taken.push_back(p);
    }
    std::vector<TreePlace> out{{place::kDeadOak, 1.6f, 7}};
    taken.push_back(place::kDeadOak);
    Random random(0xBA2E);
    // None stands where a camera passes close: its boughs would sweep through the lens or fill
    // the picture.
    const std::vector<ShotEye> eyes = shotEyes();
    for (const Place& p : scatter(0xBA2F, 34, {0, 0}, 700.0f, 2550.0f, 200.0f, 240.0f, taken)) {
        const float scale = random.uniform(0.75f, 1.2f);
        const auto seed = static_cast<std::uint32_t>(random.next() & 0xFFFF);
        const bool inAWay = std::any_of(eyes.begin(), eyes.end(), [&](const ShotEye& e) {
            return distance(p, {e.at.x, e.at.z}) < 220.0f * scale;
        });
        if (!inAWay) {
            out.push_back({p, scale, seed});
        }
    }
    for (const Place& p : scatter(0xBA30, 20, {0, 0}, 3000.0f, 3500.0f, 220.0f, 240.0f, taken)) {
        out.push_back({p, random.uniform(0.9f, 1.3f), static_cast<std::uint32_t>(random.next() & 0xFFFF)});
    }
    return out;
}

}  // namespace assets::village
