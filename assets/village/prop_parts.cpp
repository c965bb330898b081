/*
 * Builds the village's small props as meshes standing on the terrain and places the warm lights
 * that belong to them. Place lists give each prop its position, size and turn; the helpers shape
 * it and give it a surface, and propParts gathers the results into parts. propLights works out the
 * pumpkin and lantern positions again with the same offsets, so moving either means changing both.
 * Variation comes from generators with fixed seeds, so adding, dropping or reordering a draw
 * changes every later shape from that generator.
 */
#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/lights.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/prop_places.hpp"
#include "assets/village/shaping.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

using models::box;

Vec3 onGround(Place p, float lift = 0.0f) {
    return {p.x, groundHeight(p.x, p.z) + lift, p.z};
}

// Yaw 0 looks east (+x) and 90 looks north (+z).
Vec3 facing(float yawDegrees) {
    const float a = models::radians(yawDegrees);
    return {std::cos(a), 0.0f, std::sin(a)};
}

// A ribbed pumpkin with a carved face turned to `yaw`; the face's cuts are embers.
void addPumpkin(Mesh& skin, Mesh& stems, Mesh& faces, const SmallPumpkin& p) {
    const float r = p.radius;
    // The centre sits 0.62 r up while the squashed body reaches 0.74 r down, which sinks the
    // underside 0.12 r into the ground. propLights uses the same 0.62.
    const Vec3 c = onGround(p.at, r * 0.62f);
    Mesh body = models::sphere(r, 14, 8);
    body.weld(r * 1e-3f);
    body.deform([&](Vec3 q) {
        const float around = std::atan2(q.z, q.x);
        // A whole number of ribs makes the wave meet itself where atan2 jumps from pi to -pi.
        const float rib = 1.0f + 0.07f * std::cos(10.0f * around);
        return Vec3{q.x * rib, q.y * 0.74f, q.z * rib};
    });
    skin.append(body.translate(c));
    stems.append(models::cone(r * 0.13f, r * 0.08f, r * 0.35f, 5)
                     .rotate(models::euler(12, 0, 8))
                     .translate(c + Vec3{0, r * 0.62f, 0}));

    const Vec3 d = facing(p.yaw);
    const Vec3 right = models::cross({0, 1, 0}, d) * -1.0f;
    // Lays a point of the flat face on the pumpkin's front by solving the squashed sphere for its
    // depth along d, then pushes it out a little so the cut lies in front of that surface. At r =
    // 24 the eye's tip (0.32, 0.42) has depth 18.2 and ends up 19.5 out. The clamp keeps the root
    // real for points beyond the outline.
    auto onFace = [&](float sx, float sy) {
        const float depth = std::sqrt(std::max(0.0f, r * r - sx * sx - (sy / 0.74f) * (sy / 0.74f)));
        return c + right * sx + Vec3{0, sy, 0} + d * (depth * 1.04f + 0.6f);
    };
    // Takes corners in units of the radius, which also serve as texture coordinates.
    auto tri = [&](Vec2 a, Vec2 b, Vec2 e) {
        const std::uint32_t i = faces.addVertex(onFace(a.x * r, a.y * r));
        const std::uint32_t j = faces.addVertex(onFace(b.x * r, b.y * r));
        const std::uint32_t k = faces.addVertex(onFace(e.x * r, e.y * r));
        models::Face& f = faces.faces[faces.addTriangle(i, j, k, {a, b, e})];
        // The shapes below are listed in either winding, so a triangle facing inwards is turned
        // round; its texture coordinates must swap along with its corners.
        if (models::dot(faces.faceNormal(f), d) < 0) {
            std::swap(f.corner[1], f.corner[2]);
            std::swap(f.uv0[1], f.uv0[2]);
        }
    };
    tri({-0.5f, 0.12f}, {-0.15f, 0.15f}, {-0.32f, 0.42f});
    tri({0.5f, 0.12f}, {0.15f, 0.15f}, {0.32f, 0.42f});
    tri({-0.08f, 0.02f}, {0.08f, 0.02f}, {0.0f, 0.16f});
    const Vec2 mouth[] = {{-0.6f, -0.12f}, {-0.4f, -0.2f},  {-0.25f, -0.1f}, {-0.1f, -0.24f},
                          {0.1f, -0.1f},   {0.25f, -0.24f}, {0.42f, -0.12f}, {0.6f, -0.1f},
                          {0.35f, -0.42f}, {-0.35f, -0.42f}};
    const Vec2 centre{0.0f, -0.28f};
    // A fan round a point inside the mouth; the remainder joins the last outline point back to the
    // first.
    for (std::size_t i = 0; i < std::size(mouth); ++i) {
        tri(centre, mouth[i], mouth[(i + 1) % std::size(mouth)]);
    }
}

Mesh headstone(const Headstone& h, Random& random) {
    std::vector<Vec2> outline{{-h.width * 0.5f, -18.0f}, {h.width * 0.5f, -18.0f}};
    // The arc starts here, so a round top ends exactly at the height: width 58 and height 92 give
    // a shoulder at 63 and a top at 92. A cross has a flatter arc, ending 0.3 of the width lower.
    // The outline's foot at -18 stays buried when the stone leans.
    const float shoulder = h.height - h.width * 0.5f;
    for (int i = 0; i <= 8; ++i) {
        const float a = models::kPi * static_cast<float>(i) / 8.0f;
        outline.push_back(
            {std::cos(a) * h.width * 0.5f, shoulder + std::sin(a) * h.width * (h.cross ? 0.2f : 0.5f)});
    }
    Mesh stone = models::extrude(outline, 12.0f);
    if (h.cross) {
        stone.append(box({h.width * 1.5f, 14.0f, 11.0f}).translate({0, h.height * 0.72f, 0}));
    }
    // Drawn one by one: the order of a call's arguments is the compiler's to choose.
    const float pitch = random.uniform(-7.0f, 7.0f);
    const float roll = random.uniform(-6.0f, 6.0f);
    // Leaning comes before moving, so the stone tips about its foot and not about the world's
    // origin.
    stone.rotate(models::euler(pitch, h.yaw, roll));
    stone.translate(onGround(h.at));
    return projectUv(stone, 80.0f).setMaterial(kHeadstone);
}

// Crossed cards of dry grass, seen from all sides.
Mesh tuft(Vec3 base, float height, float width, float turn) {
    Mesh m;
    for (int i = 0; i < 3; ++i) {
        const Vec3 across = facing(turn + 60.0f * static_cast<float>(i)) * width;
        Mesh card = patch(base - across * 0.5f - Vec3{0, 4, 0}, across, {0, height, 0}, 1, 1);
        // The flipped copy gives each card a face on both sides.
        Mesh back = card;
        back.flip();
        m.append(card);
        m.append(back);
    }
    return m.setMaterial(kDryGrass);
}

// A low railing of rusty iron bars round the graveyard, open towards the lane.
Mesh railing() {
    const Place lo = place::kRailingMin;
    const Place hi = place::kRailingMax;
    const Place corners[] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    Random random(0x1A11);
    Mesh m;
    for (int side = 0; side < 4; ++side) {
        const Place a = corners[side], b = corners[(side + 1) % 4];
        const float length = std::hypot(b.x - a.x, b.z - a.z);
        // Rounding down sets the spacing at 20 or slightly more: the 570 side gets 28 gaps of
        // about 20.4. Both ends are included, so each corner has a bar from either side.
        const int bars = static_cast<int>(length / 20.0f);
        std::vector<Vec3> tops;
        for (int i = 0; i <= bars; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(bars);
            const Place p{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
            // The gate: a gap in the east side, facing the lane.
            const bool gate = side == 1 && std::fabs(p.z - place::kSkeletons.z) < 45.0f;
            if (gate) {
                // Forgetting the earlier bars keeps a rail from bridging the gate. On the 470 side
                // bars 13 to 17 drop out, leaving about 123 units between the bars that remain.
                tops.clear();
                continue;
            }
            const float ground = groundHeight(p.x, p.z);
            const float height = 72.0f + random.uniform(-4.0f, 4.0f);
            const float pitch = random.uniform(-3.0f, 3.0f);
            const float roll = random.uniform(-3.0f, 3.0f);
            // The box runs from 12 below the ground to the full height: at 72 it is 84 tall and
            // centred 30 up.
            Mesh bar = box({3.0f, height + 12.0f, 3.0f})
                           .rotate(models::euler(pitch, 0, roll))
                           .translate({p.x, ground + height * 0.5f - 6.0f, p.z});
            bar.append(
                models::cone(3.2f, 0.0f, 9.0f, 4, false).translate({p.x, ground + height - 6.0f, p.z}));
            m.append(bar);
            // Holds the bars' feet, despite the name; rail heights are measured from them.
            tops.push_back({p.x, ground, p.z});
            if (tops.size() >= 2) {
                const Vec3 u = tops[tops.size() - 2], v = tops.back();
                for (float h : {18.0f, 58.0f}) {
                    const Vec3 mid = (u + v) * 0.5f + Vec3{0, h, 0};
                    const Vec3 along = v - u;
                    Mesh rail = box({models::length(along) + 3.0f, 3.0f, 2.0f});
                    // A positive turn about y carries +x towards -z, hence the minus sign. The
                    // rail stays level, at the mean height of its two feet.
                    rail.rotate(models::axisAngle({0, 1, 0}, -std::atan2(along.z, along.x) * 57.29578f))
                        .translate(mid);
                    m.append(rail);
                }
            }
        }
    }
    return projectUv(m, 50.0f).setMaterial(kIron);
}

Mesh mailbox() {
    const Vec3 g = onGround(place::kMailbox);
    Mesh post = box({10, 112, 10}).translate(g + Vec3{0, 50, 0});
    // Each material is set before the pieces are joined, since setting it afterwards would repaint
    // the whole mesh.
    projectUv(post, 90.0f).setMaterial(kBark);
    Mesh body = box({52, 26, 32}).translate(g + Vec3{0, 118, 0});
    // The cylinder's axis lies along the box's top, at 118 + 13 = 131, and its radius is half the
    // box's depth, so its upper half forms a rounded lid.
    body.append(models::cylinder(16, 52, 10)
                    .rotate(models::axisAngle({0, 0, 1}, 90))
                    .translate(g + Vec3{26, 131, 0}));
    body.append(box({3, 26, 7}).translate(g + Vec3{-8, 142, 19}));
    projectUv(body, 60.0f).setMaterial(kIron);
    post.append(body);
    return post;
}

Mesh lantern() {
    const Vec3 g = onGround(place::kLantern);
    Mesh wood = box({13, 210, 13}).translate(g + Vec3{0, 95, 0});
    wood.append(box({52, 8, 8}).translate(g + Vec3{22, 196, 0}));
    projectUv(wood, 90.0f).setMaterial(kBark);
    // The glass is centred here; propLights repeats this offset for the lamp.
    const Vec3 hang = g + Vec3{42, 168, 0};
    Mesh iron = models::cone(12.0f, 2.0f, 9.0f, 4)
                    .rotate(models::axisAngle({0, 1, 0}, 45))
                    .translate(hang + Vec3{0, 10, 0});
    iron.append(box({17, 3, 17}).translate(hang - Vec3{0, 11, 0}));
    iron.append(box({1.5f, 28, 1.5f}).translate(hang + Vec3{0, 18, 0}));
    projectUv(iron, 40.0f).setMaterial(kIron);
    Mesh glass = box({13, 19, 13}).translate(hang);
    glass.setMaterial(kWindow);
    wood.append(iron);
    wood.append(glass);
    return wood;
}

}  // namespace

std::vector<Part> propParts() {
    Mesh skin, stems, faces;
    for (const SmallPumpkin& p : smallPumpkins()) {
        addPumpkin(skin, stems, faces, p);
    }
    skin.setMaterial(kPumpkinSkin);
    stems.setMaterial(kBark);
    faces.setMaterial(kEmber);
    skin.append(stems);
    skin.append(faces);

    Random random(0x6A7E);
    Mesh stones;
    for (const Headstone& h : headstones()) {
        stones.append(headstone(h, random));
    }
    Mesh rocks;
    for (const Rock& r : rockPlaces()) {
        Mesh b = boulder(r.radius, r.flatten, r.seed);
        b.rotate(models::axisAngle({0, 1, 0}, r.turn))
            .translate(onGround(r.at, r.radius * r.flatten * 0.25f));
        rocks.append(projectUv(b, 90.0f).setMaterial(kRock));
    }
    Mesh grass;
    for (const Tuft& t : tuftPlaces()) {
        // Nothing stands up behind the crow where its close shot sees it against the sky.
        const Vec3 foot = onGround(t.at);
        bool hides = false;
        // Tests nine points, a three by three grid over the tuft's width at its full height; a
        // single hit drops the whole tuft.
        for (const float dx : {-0.5f, 0.0f, 0.5f}) {
            for (const float dz : {-0.5f, 0.0f, 0.5f}) {
                hides =
                    hides || behindTheCrow(foot.x + dx * t.width, foot.y + t.height, foot.z + dz * t.width);
            }
        }
        if (!hides) {
            grass.append(tuft(foot, t.height, t.width, t.turn));
        }
    }
    Mesh things = mailbox();
    things.append(lantern());
    // The last number is world units per light-map texel, so the mailbox and lantern are baked
    // finest and the grass coarsest.
    return {{"Pumpkins", std::move(skin), 3.0f}, {"Graves", std::move(stones), 2.5f},
            {"Graves", railing(), 6.0f},         {"Rocks", std::move(rocks), 6.0f},
            {"Props", std::move(things), 1.5f},  {"Grass", std::move(grass), 12.0f}};
}

std::vector<PointLight> propLights() {
    std::vector<PointLight> lights;
    for (const SmallPumpkin& p : smallPumpkins()) {
        const Vec3 c = onGround(p.at, p.radius * 0.62f);
        // The light floats 16 units in front of the skin, so the pumpkin's own body doesn't block
        // the glow on the ground before its face.
        lights.push_back({c + facing(p.yaw) * (p.radius + 16.0f), {0.95f, 0.42f, 0.1f}, 300.0f, 6.0f});
    }
    const Vec3 lamp = onGround(place::kLantern) + Vec3{42, 168, 0};
    lights.push_back({lamp, {1.0f, 0.62f, 0.28f}, 560.0f, 5.0f});
    return lights;
}

}  // namespace assets::village
