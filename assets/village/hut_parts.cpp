#include <cmath>

#include "assets/models/primitives.hpp"
#include "assets/village/lights.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/shaping.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

using models::box;

// The walls stand on a stone foundation that rises this far above the hut's yard.
constexpr float kFoundationRise = 16.0f;
constexpr float kWallFoot = place::kHutFloor + kFoundationRise;
constexpr float kEave = -500.0f;
constexpr float kRidge = -300.0f;
// Midway between the long walls (640 and 900). roofSide() takes its slope from the south wall for
// both sides, so a ridge off the middle would lift the north side off its wall top.
constexpr float kRidgeZ = 770.0f;
constexpr float kOverhangZ = 28.0f;
constexpr float kOverhangX = 36.0f;
constexpr float kX0 = place::kHutMin.x, kX1 = place::kHutMax.x;
constexpr float kZ0 = place::kHutMin.z, kZ1 = place::kHutMax.z;

// The openings of the hut: where on which wall, and how big (centre across, centre height).
struct Opening {
    Vec3 centre;  // on the wall's outer face
    Vec3 out;     // the wall's outward normal
    float width, height;
};
// Openings are placed from the hut's south-west corner along the walls and up from their foot.
constexpr Vec3 onWall(float x, float up, float z) {
    return {x, kWallFoot + up, z};
}
constexpr Opening kWindows[] = {
    {onWall(kX0 + 140.0f, 107.0f, kZ0), {0, 0, -1}, 70.0f, 84.0f},
    {onWall(kX0 + 400.0f, 112.0f, kZ0), {0, 0, -1}, 64.0f, 78.0f},
    {onWall(kX0 + 260.0f, 112.0f, kZ1), {0, 0, 1}, 70.0f, 80.0f},
    {onWall(kX0, 117.0f, kZ0 + 140.0f), {-1, 0, 0}, 60.0f, 76.0f},
    // A small one high in the west gable, just north of the ridge line, for the loft.
    {onWall(kX0, kEave - kWallFoot + 100.0f, kRidgeZ + 15.0f), {-1, 0, 0}, 30.0f, 40.0f},
    // Two small ones either side of the door, seen from the lane.
    {onWall(kX1, 122.0f, kZ0 + 42.0f), {1, 0, 0}, 46.0f, 60.0f},
    {onWall(kX1, 127.0f, kZ0 + 218.0f), {1, 0, 0}, 46.0f, 64.0f},
};
constexpr Opening kDoor{onWall(kX1, 82.0f, place::kHutDoor.z), {1, 0, 0}, 84.0f, 166.0f};

// The hut leans a little east and twists, as old timber does; the chimney stands apart.
Mesh& crooked(Mesh& m) {
    return m.deform([](Vec3 p) {
        const float up = std::max(0.0f, p.y - kWallFoot);
        return Vec3{p.x + up * 0.028f, p.y, p.z + up * 0.012f * std::sin(p.x * 0.005f)};
    });
}

Vec3 sideOf(Vec3 out) {
    return models::cross({0, 1, 0}, out);  // across the wall, seen from outside: to the right
}

// A flat panel of the given size on a wall, `lift` in front of it, facing out.
Mesh wallCard(const Opening& o, float width, float height, float lift) {
    // Turned round so that the card runs the same way as the wall's own patch in walls() and faces
    // outwards like it.
    const Vec3 side = models::normalize(sideOf(o.out)) * -1.0f;
    const Vec3 origin = o.centre + o.out * lift - side * (width * 0.5f) - Vec3{0, height * 0.5f, 0};
    return patch(origin, side * width, {0, height, 0}, 1, 1);
}

Mesh frameBoard(const Opening& o, Vec3 offset, Vec3 size) {
    const Vec3 side = models::normalize(sideOf(o.out));
    const Vec3 c = o.centre + o.out * 4.0f + side * offset.x + Vec3{0, offset.y, 0};
    // Sizes are given as across, up and through the wall; on walls facing along x the first and
    // last trade places.
    const Vec3 extent = std::fabs(o.out.x) > 0.5f ? Vec3{size.z, size.y, size.x} : size;
    return box(extent).translate(c);
}

void addWindow(Mesh& glow, Mesh& wood, const Opening& w) {
    glow.append(wallCard(w, w.width, w.height, 2.0f));
    const float hw = w.width * 0.5f, hh = w.height * 0.5f;
    wood.append(frameBoard(w, {0, hh + 5, 0}, {w.width + 24, 10, 6}));
    wood.append(frameBoard(w, {0, -hh - 6, 0}, {w.width + 30, 12, 10}));
    wood.append(frameBoard(w, {-hw - 5, 0, 0}, {10, w.height + 10, 6}));
    wood.append(frameBoard(w, {hw + 5, 0, 0}, {10, w.height + 10, 6}));
    // The glazing bars are 3 deep and centred 4 in front of the wall, so they span 2.5 to 5.5 and
    // clear the pane, which sits at 2.
    wood.append(frameBoard(w, {0, 0, 0}, {w.width, 4, 3}));
    wood.append(frameBoard(w, {0, 0, 0}, {4, w.height, 3}));
}

Mesh walls() {
    const float h = kEave - kWallFoot;
    Mesh m;
    m.append(patch({kX0, kWallFoot, kZ0}, {kX1 - kX0, 0, 0}, {0, h, 0}, 8, 3));
    m.append(patch({kX1, kWallFoot, kZ1}, {kX0 - kX1, 0, 0}, {0, h, 0}, 8, 3));
    m.append(patch({kX0, kWallFoot, kZ1}, {0, 0, kZ0 - kZ1}, {0, h, 0}, 4, 3));
    m.append(patch({kX1, kWallFoot, kZ0}, {0, 0, kZ1 - kZ0}, {0, h, 0}, 4, 3));
    // Gables up to the ridge.
    const std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    for (float x : {kX1, kX0}) {
        m.addVertex({x, kEave, kZ0});
        m.addVertex({x, kRidge, kRidgeZ});
        m.addVertex({x, kEave, kZ1});
    }
    m.addTriangle(base, base + 1, base + 2);
    m.addTriangle(base + 5, base + 4, base + 3);
    projectUv(m, 170.0f);
    m.setMaterial(kPlanks).setSmoothing(0);
    for (float x : {kX0 - 2.0f, kX1 + 2.0f}) {
        for (float z : {kZ0 - 2.0f, kZ1 + 2.0f}) {
            Mesh post = box({20, h + 14, 20}).translate({x, kWallFoot + h * 0.5f, z});
            m.append(projectUv(post.setMaterial(kBark), 90.0f));
        }
    }
    return m;
}

Mesh roofSide(bool south) {
    const float z0 = south ? kZ0 - kOverhangZ : kZ1 + kOverhangZ;
    const float slope = (kRidge - kEave) / (kRidgeZ - kZ0);
    // Carries the slope on past the wall: 358 up over 130 across is 2.75, so 28 units of overhang
    // put the eave 77 below the wall top.
    const float eave = kEave - kOverhangZ * slope;
    const float x0 = south ? kX0 - kOverhangX : kX1 + kOverhangX;
    // The north side starts at the east end and runs back west; with its z direction also
    // reversed, the patch still faces up and out.
    const float width = (kX1 - kX0 + 2 * kOverhangX) * (south ? 1.0f : -1.0f);
    Mesh top = patch({x0, eave, z0}, {width, 0, 0}, {0, kRidge - eave, kRidgeZ - z0}, 10, 4);
    const float slopeLength = std::sqrt((kRidge - eave) * (kRidge - eave) + (kRidgeZ - z0) * (kRidgeZ - z0));
    top.mapUv({0, 0}, {std::fabs(width) / 120.0f, slopeLength / 95.0f});
    top.setMaterial(kShingles);
    // A flipped copy 7 units lower gives the overhang an underside of planks; it is taken before
    // the append, while `top` is still one sheet.
    Mesh under = top;
    under.flip().translate({0, -7, 0}).setMaterial(kPlanks);
    top.append(under);
    return top;
}

Mesh roof() {
    Mesh m = roofSide(true);
    m.append(roofSide(false));
    m.append(projectUv(box({kX1 - kX0 + 2 * kOverhangX + 10, 12, 16})
                           .translate({(kX0 + kX1) * 0.5f, kRidge + 2, kRidgeZ})
                           .setMaterial(kBark),
                       90.0f));
    // The roof sags between the gables.
    m.deform([](Vec3 p) {
        const float t = (p.x - kX0) / (kX1 - kX0);
        const float sag = 18.0f * std::sin(models::kPi * std::clamp(t, 0.0f, 1.0f));
        // The ridge takes nearly the full 18 units midway between the gables and the eaves a fifth
        // of it, 3.6. Clamping t leaves the overhangs past the gables unsagged. This measures x on
        // the straight hut, so it has to come before crooked().
        return Vec3{p.x, p.y - sag * std::clamp((p.y - kEave + 80.0f) / 440.0f, 0.2f, 1.0f), p.z};
    });
    return m;
}

// The stone stack, its mouth open to the embers at exactly the chimney point.
Mesh chimney() {
    const float top = world::kChimneyTop.y;
    const Vec3 c{place::kChimney.x, 0, place::kChimney.z};
    Mesh m;
    m.append(box({70, top - 14 + 620, 70}).translate({c.x, (top - 14 - 620) * 0.5f, c.z}));
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 size = alongX ? Vec3{84, 14, 19} : Vec3{19, 14, 46};
        const Vec3 at =
            alongX ? Vec3{c.x, top - 7, c.z + sign * 32.5f} : Vec3{c.x + sign * 32.5f, top - 7, c.z};
        m.append(box(size).translate(at));
    }
    projectUv(m, 110.0f).setMaterial(kStone);
    Mesh embers = patch({c.x - 23, top - 13.5f, c.z - 23}, {46, 0, 0}, {0, 0, 46}, 1, 1);
    m.append(embers.setMaterial(kEmber));
    return m;
}

Mesh foundation() {
    Mesh m = box({kX1 - kX0 + 24, 30, kZ1 - kZ0 + 24})
                 .translate({(kX0 + kX1) * 0.5f, kWallFoot - 13, (kZ0 + kZ1) * 0.5f});
    m.append(box({46, 16, 110}).translate({kX1 + 34, kWallFoot - 20, place::kHutDoor.z}));
    return projectUv(m, 110.0f).setMaterial(kStone);
}

}  // namespace

std::vector<Part> hutParts() {
    Mesh timber = walls();
    timber.append(roof());
    Mesh glow, wood;
    for (const Opening& w : kWindows) {
        addWindow(glow, wood, w);
    }
    // Larger than the door and 2 units behind it, so a rim of light shows round the door: 2.5 at
    // the sides, 2 above and below.
    glow.append(wallCard(kDoor, kDoor.width + 5, kDoor.height + 4, 1.5f));
    Mesh door = wallCard(kDoor, kDoor.width, kDoor.height, 3.5f);
    door.mapUv({0, 0}, {0.5f, 1.0f});
    wood.append(door);
    projectUv(wood, 150.0f).setMaterial(kPlanks);
    glow.setMaterial(kWindow);
    timber.append(wood);
    timber.append(glow);
    crooked(timber);
    Mesh stone = foundation();
    stone.append(chimney());
    return {{"Hut", std::move(timber), 4.0f}, {"Hut", std::move(stone), 4.0f}};
}

std::vector<PointLight> hutLights() {
    std::vector<PointLight> lights;
    const Vec3 warm{1.0f, 0.56f, 0.22f};
    for (const Opening& w : kWindows) {
        lights.push_back({w.centre + w.out * 26.0f, warm * 0.75f, 540.0f, 22.0f});
        // What spills out of the window onto the sill, the wall below it and the yard in front.
        lights.push_back({w.centre + w.out * 70.0f - Vec3{0, 50.0f, 0}, warm * 0.45f, 380.0f, 30.0f});
    }
    lights.push_back({kDoor.centre + kDoor.out * 26.0f, warm * 0.7f, 520.0f, 30.0f});
    return lights;
}

}  // namespace assets::village
