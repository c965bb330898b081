#include <cmath>

#include "assets/image/noise.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/shaping.hpp"
#include "assets/village/terrain.hpp"

namespace assets::village {

namespace {

// A rail from one post to the next, sagging a little and roughly hewn.
Mesh rail(Vec3 a, Vec3 b, float sag) {
    const Vec3 mid = (a + b) * 0.5f - Vec3{0, sag, 0};
    return models::tube({a, mid, b}, {4.2f, 4.6f, 4.2f}, 5, false);
}

}  // namespace

std::vector<Part> fenceParts() {
    const std::vector<FencePost> posts = fencePosts();
    Mesh wood;
    Mesh rails;
    Random random(0xFE11CE);
    std::vector<Vec3> feet, tops;
    for (const FencePost& p : posts) {
        const float ground = groundHeight(p.at.x, p.at.z);
        // The crow's post stands straight and ends exactly under its feet; the others lean.
        const float top = p.crow ? place::kCrowPostTop : ground + random.uniform(112.0f, 136.0f);
        const float height = top - ground + 24.0f;
        Mesh post = models::box({14, height, 14}).translate({0, -height * 0.5f, 0});
        if (!p.crow) {
            // Drawn one by one: the order of a call's arguments is the compiler's to choose.
            const float pitch = random.uniform(-5.0f, 5.0f);
            const float yaw = random.uniform(0.0f, 90.0f);
            const float roll = random.uniform(-6.0f, 6.0f);
            post.rotate(models::euler(pitch, yaw, roll));
        }
        post.translate({p.at.x, top, p.at.z});
        wood.append(projectUv(post, 90.0f));
        feet.push_back({p.at.x, ground, p.at.z});
        tops.push_back({p.at.x, top, p.at.z});
    }
    for (std::size_t i = 0; i + 1 < posts.size(); ++i) {
        const Vec3 a = feet[i], b = feet[i + 1];
        for (float h : {48.0f, 96.0f}) {
            // Here and there a rail is down.
            if (random.uniform() < 0.12f) {
                continue;
            }
            const float lift = std::min(h, tops[i].y - a.y - 12.0f);
            const float wobble = random.uniform(-4.0f, 4.0f);
            const float sag = random.uniform(2.0f, 9.0f);
            rails.append(rail(a + Vec3{0, lift + wobble, 0},
                              b + Vec3{0, std::min(h, tops[i + 1].y - b.y - 12.0f), 0}, sag));
        }
    }
    rails.mapUv({0, 0}, {0.25f, 3.0f});
    return {{"Fence", std::move(wood.setMaterial(kBark)), 3.5f},
            {"Fence", std::move(rails.setMaterial(kPlanks)), 3.5f, 0, Charting::Unwrapped}};
}

}  // namespace assets::village
