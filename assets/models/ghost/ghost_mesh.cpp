#include <algorithm>
#include <cmath>

#include "assets/models/binding.hpp"
#include "assets/models/ghost/ghost_parts.hpp"
#include "assets/models/sides.hpp"

namespace assets::models {

namespace {

// Weights of a point of the sheet: the lower part follows the two hem bones nearest round it,
// the upper part the body, the head above the neck.
std::vector<Influence> sheetWeights(const Skeleton& rig, Vec3 p) {
    const float hem = smooth01((95.0f - p.y) / 90.0f);
    const float head = smooth01((p.y - 160.0f) / 25.0f);
    float a = std::atan2(p.z, p.x);
    if (a < 0) {
        a += 2.0f * kPi;
    }
    const float slot = a / (2.0f * kPi) * kHemBones;
    const int k0 = static_cast<int>(std::floor(slot)) % kHemBones, k1 = (k0 + 1) % kHemBones;
    const float f = slot - std::floor(slot);
    std::vector<Influence> w;
    auto add = [&](const std::string& bone, float weight) {
        if (weight > 1e-3f) {
            w.push_back({rig.index(bone), weight});
        }
    };
    add("hem" + std::to_string(k0), hem * (1 - f));
    add("hem" + std::to_string(k1), hem * f);
    add("body", (1 - hem) * (1 - head));
    add("head", (1 - hem) * head);
    float sum = 0;
    for (const Influence& i : w) {
        sum += i.weight;
    }
    for (Influence& i : w) {
        i.weight /= sum;
    }
    std::sort(w.begin(), w.end(), [](const Influence& x, const Influence& y) { return x.weight > y.weight; });
    return w;
}

Mesh sheet(const GhostStyle& g, const Skeleton& rig) {
    Mesh m = lathe(g.profile, 26);
    const float tatters = static_cast<float>(g.tatters);
    m.deform([&](Vec3 p) {
        const float a = std::atan2(p.z, p.x);
        // Folds down the sheet, fading out towards the head.
        const float folds =
            1.0f + 0.06f * std::sin(5.0f * a + p.y * 0.05f) * smooth01((150.0f - p.y) / 100.0f);
        p.x *= folds;
        p.z *= folds;
        // Ragged points round the hem: the sheet is lifted between them.
        const float between =
            std::pow(std::abs(std::sin(0.5f * tatters * a + 0.7f * std::sin(3.0f * a))), 0.7f);
        p.y += g.tatterDepth * between * smooth01(1.0f - p.y / 30.0f);
        return p;
    });
    intoRect(m, ghost_atlas::kSheet);
    const std::size_t outside = m.faces.size();
    m.makeDoubleSided(2);
    // The inside faces take the faceless copy of the sheet.
    const AtlasRect& from = ghost_atlas::kSheet;
    const AtlasRect& to = ghost_atlas::kInside;
    for (std::size_t i = outside; i < m.faces.size(); ++i) {
        for (Vec2& uv : m.faces[i].uv0) {
            uv = to.at((uv.x - from.u0) / (from.u1 - from.u0), (uv.y - from.v0) / (from.v1 - from.v0));
        }
    }
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        m.weights[i] = sheetWeights(rig, m.positions[i]);
    }
    return m;
}

// A soft round sleeve raised from the shoulder, thick all along and ending in a rounded cuff (no
// thin or flat part whose widened copies would show as slabs).
Mesh arm(const GhostStyle& g, const Skeleton& rig, float sx) {
    const Vec3 tip = g.hand + normalize(g.hand - g.elbow) * 7.0f;
    Mesh m = tube({g.shoulder, lerp(g.shoulder, g.elbow, 0.5f), g.elbow, lerp(g.elbow, g.hand, 0.5f), g.hand,
                   lerp(g.hand, tip, 0.6f), tip},
                  {16, 14.5f, 12.5f, 11.5f, 10.5f, 8, 0}, 10, false);
    intoRect(m, ghost_atlas::kSleeve);
    onSide(m, sx);
    m.bind(rig.index(sided("arm", sx)));
    // The sleeve's root flows into the sheet.
    const std::uint32_t arm = rig.index(sided("arm", sx)), body = rig.index("body");
    const Vec3 root = mul(g.shoulder, Vec3{sx, 1, 1});
    bindBlendBy(m, body, arm, [root](Vec3 p) { return smooth01(length(p - root) / 18.0f); });
    return m;
}

}  // namespace

Mesh ghostMesh(const GhostStyle& g, const Skeleton& rig) {
    Mesh ghost = sheet(g, rig);
    ghost.append(arm(g, rig, 1.0f)).append(arm(g, rig, -1.0f));
    ghost.setMaterial(0);
    return ghost;
}

}  // namespace assets::models
