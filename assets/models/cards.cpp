/*
 * Builds a curved strip of four cross-sections from root to tip, turns its triangles to face
 * outward, then adds the back side.
 */
#include "assets/models/cards.hpp"

#include <utility>

namespace assets::models {

Mesh featherCard(Vec3 root, Vec3 tip, float width, Vec3 outward, float sag, const AtlasRect& rect,
                 std::uint32_t frontBit, std::uint32_t backBit) {
    Mesh m;
    const Vec3 along = tip - root;
    // A card running parallel to outward would make this zero and collapse its width.
    const Vec3 side = normalize(cross(outward, along));
    const Vec3 bendDir = normalize(cross(along, side));  // the card's own front
    constexpr int kStations = 4;
    std::uint32_t ids[kStations][2];
    for (int i = 0; i < kStations; ++i) {
        const float t = static_cast<float>(i) / (kStations - 1);
        // The bend grows with the square of t: 0, 1/9, 4/9 and all of the sag at the four
        // stations.
        const Vec3 c = root + along * t - bendDir * (sag * t * t);
        ids[i][0] = m.addVertex(c - side * (width * 0.5f));
        ids[i][1] = m.addVertex(c + side * (width * 0.5f));
    }
    for (int i = 0; i + 1 < kStations; ++i) {
        const float t0 = static_cast<float>(i) / (kStations - 1),
                    t1 = static_cast<float>(i + 1) / (kStations - 1);
        m.addTriangle(ids[i][0], ids[i][1], ids[i + 1][1], {rect.at(t0, 0), rect.at(t0, 1), rect.at(t1, 1)});
        m.addTriangle(ids[i][0], ids[i + 1][1], ids[i + 1][0],
                      {rect.at(t0, 0), rect.at(t1, 1), rect.at(t1, 0)});
    }
    for (Face& f : m.faces) {
        if (dot(m.faceNormal(f), outward) < 0) {
            // Swapping two corners reverses the facing; their texture coordinates must move with
            // them.
            std::swap(f.corner[1], f.corner[2]);
            std::swap(f.uv0[1], f.uv0[2]);
            f.uv1 = f.uv0;
        }
        f.smoothing = frontBit;
    }
    // Comes after the loop above, which would otherwise turn the back faces to the front as well.
    m.makeDoubleSided(backBit);
    return m;
}

}  // namespace assets::models
