#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/image/canvas.hpp"

namespace assets::effects {

// A picture with straight alpha kept per texel, colour included where alpha is 0: the canvas keeps
// premultiplied colour and so would turn every transparent texel black, which filtering then
// smears into the edges of an alpha-tested picture.
struct TexelPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // RGBA order, rows top first
};

// The colour at (u, v), both 0..1 across the picture, straight alpha.
using TexelPaint = std::function<Rgba(float u, float v)>;

// Each texel is the mean of `samples` x `samples` points spread over it. Alpha below `alphaFloor`
// (0..1) becomes exactly 0, so faint tails never reach an alpha test or leave a square's outline.
TexelPicture paintTexels(int width, int height, const TexelPaint& paint, int samples, float alphaFloor);

// 32-bit Targa with the colour of transparent texels kept.
std::vector<std::uint8_t> encodeTga(const TexelPicture& picture);

// For the JPEG writer and the previews.
Canvas toCanvas(const TexelPicture& picture);

// 0 at `edge0`, 1 at `edge1`, smooth between (either order).
float smoothStep(float edge0, float edge1, float x);

}  // namespace assets::effects
