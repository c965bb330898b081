#pragma once

#include <vector>

#include "assets/models/authoring_math.hpp"

namespace assets::village {

// A warm light baked into the light maps: a small sphere whose glow falls off to nothing at
// `reach`.
struct PointLight {
    models::Vec3 at;
    models::Vec3 colour;  // linear, 1 = the light map's full strength at the light
    float reach = 400.0f;
    float size = 8.0f;  // radius of the sphere, for soft shadows
};

std::vector<PointLight> hutLights();
std::vector<PointLight> propLights();

}  // namespace assets::village
