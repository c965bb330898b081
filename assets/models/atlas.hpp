#pragma once

#include "assets/models/authoring_math.hpp"
#include "assets/models/mesh.hpp"

namespace assets::models {

// A part's rectangle in a shared texture, in texture coordinates (v = 0 at the top). The painter
// and the mesh both read the same rectangles, so a creature's atlas is written once.
struct AtlasRect {
    float u0, v0, u1, v1;
    constexpr Vec2 at(float s, float t) const { return {u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; }
};

// Places a part's own 0..1 first coordinates into `r`.
inline Mesh& intoRect(Mesh& m, const AtlasRect& r) {
    return m.mapUv({r.u0, r.v0}, {r.u1 - r.u0, r.v1 - r.v0});
}

// Every corner of `m` at one point of the atlas: a flat colour patch for small parts.
inline Mesh& atPoint(Mesh& m, Vec2 uv) {
    for (Face& f : m.faces) {
        f.uv0 = {uv, uv, uv};
        f.uv1 = f.uv0;
    }
    return m;
}

}  // namespace assets::models
