#pragma once

#include <cstdint>
#include <functional>

#include "assets/image/canvas.hpp"
#include "assets/models/atlas.hpp"

namespace assets::models {

// Runs `paint` for every pixel of a rectangle of the canvas with its position inside it (0..1 each
// way, pixel centres) and the rectangle's size in pixels: (s, t, width, height) -> colour.
void paintRect(assets::Canvas& c, const AtlasRect& r,
               const std::function<assets::Rgba(float, float, float, float)>& paint);

// Straight-alpha interpolation, t clamped to 0..1.
assets::Rgba lerpRgba(const assets::Rgba& a, const assets::Rgba& b, float t);
float clamp01(float x);
float smoothstep(float a, float b, float x);
// A well-mixed 0..1 value per integer cell and seed: scattered detail that never repeats.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

}  // namespace assets::models
