#pragma once

#include <cstdint>
#include <vector>

#include "assets/models/emd_document.hpp"
#include "assets/models/esa_document.hpp"

// Small hand-built mesh and motion documents for the loader's rules.
namespace fixtures {

using namespace assets::models;

inline EmdMaterial material(const char* texture, const char* lightmap = "") {
    EmdMaterial m;
    m.texture = texture;
    m.lightmap = lightmap;
    return m;
}

// A position with `normals` normals (all +z unless given) and coordinate lists of the given sizes.
inline EmdVertex vertex(Vec3 p, std::size_t normals = 1, std::vector<std::size_t> lists = {1}) {
    EmdVertex v;
    v.position = p;
    for (std::size_t i = 0; i < normals; ++i) {
        v.normals.push_back({Vec3{0, 0, 1}, {}});
    }
    for (std::size_t n : lists) {
        std::vector<Vec2> list;
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back({0.25f * static_cast<float>(i + 1), 0.5f});
        }
        v.uvLists.push_back(list);
    }
    return v;
}

// Faces of one group with all-zero normal and coordinate indices in `sets` sets.
inline EmdGroup group(std::int32_t material, std::vector<std::array<std::uint32_t, 3>> faces,
                      std::size_t sets = 1) {
    EmdGroup g;
    g.material = material;
    for (const auto& f : faces) {
        EmdFace face;
        for (int k = 0; k < 3; ++k) {
            face.position[k] = f[k];
        }
        g.faces.push_back(face);
    }
    g.uvSets.assign(sets, std::vector<std::array<std::uint32_t, 3>>(faces.size(), {0, 0, 0}));
    return g;
}

// A unit quad as two faces sharing the diagonal 0-2: 4 positions, 4 drawing vertices.
inline EmdDocument quad(const char* texture = "Stone.jpg") {
    EmdDocument d;
    d.materials.push_back(material(texture));
    EmdObject o;
    o.name = "Quad";
    o.vertices = {vertex({0, 0, 0}), vertex({0, 1, 0}), vertex({1, 1, 0}), vertex({1, 0, 0})};
    o.groups.push_back(group(0, {{0, 1, 2}, {0, 2, 3}}));
    d.objects.push_back(o);
    return d;
}

// Two bones; every position of the quad hangs on bone 1 (offsets relative to a bone at (0, 1, 0)).
inline EmdDocument skinnedQuad() {
    EmdDocument d = quad("Feather.tga");
    d.bones = {{"root", -1}, {"wing", 0}};
    for (EmdVertex& v : d.objects[0].vertices) {
        const Vec3 offset = v.position - Vec3{0, 1, 0};
        v.weights = {{1, 1.0f, offset}};
        for (EmdNormal& n : v.normals) {
            n.offsets = {{1, 1.0f, n.normal}};
        }
    }
    return d;
}

// `bones` tracks with `keys` keys each at 0, interval, ... and the last at the duration; every key
// poses its bone at rest (identity, origin) unless changed by the caller.
inline EsaDocument motion(std::size_t bones, std::uint32_t duration, std::uint32_t interval) {
    EsaDocument d;
    d.duration = duration;
    d.keyInterval = interval;
    for (std::size_t b = 0; b < bones; ++b) {
        EsaTrack t;
        for (std::uint32_t time = 0; time <= duration; time += interval) {
            t.positions.push_back({static_cast<std::int32_t>(time), {}});
            t.rotations.push_back({static_cast<std::int32_t>(time), {}});
        }
        t.positions.push_back({static_cast<std::int32_t>(duration), {}});
        t.rotations.push_back({static_cast<std::int32_t>(duration), {}});
        d.tracks.push_back(t);
    }
    return d;
}

}  // namespace fixtures
