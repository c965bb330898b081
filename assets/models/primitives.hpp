#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/models/mesh.hpp"

namespace assets::models {

// Every primitive comes with outward faces, its own 0..1 texture coordinates (v = 0 at the top of
// the picture) and smoothing bits: curved surfaces smooth, creases hard.

// Axis-aligned box centred on the origin; each side has its own smoothing bit (hard edges).
Mesh box(Vec3 size);

// A point of a lathe profile: distance from the y axis and height. A sharp point makes a crease
// there (the segments on either side get different smoothing bits).
struct ProfilePoint {
    float radius = 0;
    float y = 0;
    bool sharp = false;
};

// Revolves a profile (listed bottom to top) about the y axis by `sweepDegrees` starting at +x and
// turning towards +z. Points on the axis close the surface with a single pole vertex. u runs around,
// v along the profile.
Mesh lathe(const std::vector<ProfilePoint>& profile, int segments, float sweepDegrees = 360);
// The (radius, y) of a lathe's profile where its texture v falls (v runs by length from 0 at the
// top to 1 at the bottom): for painting a lathed part's picture where its surface is.
Vec2 latheProfileAt(const std::vector<ProfilePoint>& profile, float v);

// Truncated cone from y = 0 (radius `bottom`) to y = height (radius `top`), capped, sides smooth.
Mesh cone(float bottom, float top, float height, int segments, bool caps = true);
Mesh cylinder(float radius, float height, int segments, bool caps = true);

// Sphere centred on the origin, `rings` bands from pole to pole.
Mesh sphere(float radius, int segments, int rings);

// A simple polygon in the x-y plane (either winding) extruded along z from -depth/2 to depth/2,
// with flat caps; the walls are hard-edged at corners named in `sharp` (all when empty).
Mesh extrude(const std::vector<Vec2>& polygon, float depth, const std::vector<bool>& sharp = {});

// A tube along a path: one ring of `segments` points per path point, radius per point, frames
// carried along the path without twist. A radius of 0 at an end closes the tube in a point;
// otherwise `caps` closes it with a flat disc.
Mesh tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int segments, bool caps = true);

// A skin over rings of equal point count (each ring closed, listed in order along the body).
// Rings of one point make poles. u runs around, v along the rings.
Mesh loft(const std::vector<std::vector<Vec3>>& rings);

// A grid over x in [-size.x/2, size.x/2] and z in [-size.y/2, size.y/2] with y = height(x, z),
// facing up; `cells` quads along each side.
Mesh heightField(Vec2 size, int cellsX, int cellsZ, const std::function<float(float, float)>& height);

// A flat strip along a centre line, `widths` across at each point, lying in the plane spanned by
// the line and `side`; faces `up`. v runs along the strip, u across (0 on the -side edge).
Mesh strip(const std::vector<Vec3>& centre, const std::vector<float>& widths, Vec3 side, Vec3 up);

// Triangulates a simple polygon (ear clipping); returns index triples into `polygon`, each
// wound like the polygon itself.
std::vector<std::array<std::uint32_t, 3>> triangulate(const std::vector<Vec2>& polygon);

// Signed volume; positive when a closed mesh's faces point outward.
float signedVolume(const Mesh& mesh);

}  // namespace assets::models
