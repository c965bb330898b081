#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/image/canvas.hpp"

// Tools for the village's repeating pictures: noise that wraps at the picture's edges, painting
// pixel by pixel, and Targa bytes that keep the colour under transparent pixels (so filtered
// edges of foliage never darken).
namespace assets::village {

// Value noise with a lattice of `period` cells across the unit square, wrapping at 0 and 1.
float tileNoise(float u, float v, int period, int octaves, std::uint32_t seed);

// A picture whose every pixel is `paint`(u, v) at the pixel centre, u and v in 0..1.
Canvas paintPixels(int width, int height, const std::function<Rgba(float, float)>& paint);

// 32-bit top-first Targa of straight colour and alpha; `alpha` holds one value per pixel.
std::vector<std::uint8_t> encodeTgaWithAlpha(const Canvas& colour, const std::vector<float>& alpha);

// Adds a short straight stroke from (u0, v0) to (u1, v1), wrapping round the edges, `width`
// pixels wide: coverage accumulates into `mask` and colour is laid over `canvas`.
void stroke(Canvas& canvas, std::vector<float>* mask, float u0, float v0, float u1, float v1, float width,
            const Rgba& colour);

}  // namespace assets::village
