/*
 * Samples a paint function into straight-alpha texels and converts the result either to Targa
 * bytes or to a canvas. Texels are stored as RGBA bytes, top row first, and the loops here share
 * the index (y * width + x) * 4.
 */
#include "assets/effects/texel_picture.hpp"

#include <algorithm>
#include <cmath>

namespace assets::effects {

namespace {

// Clamping comes first, so paint values outside 0..1 cannot wrap around in the byte.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TexelPicture paintTexels(int width, int height, const TexelPaint& paint, int samples, float alphaFloor) {
    TexelPicture out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    const float n = static_cast<float>(samples * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colour is averaged weighted by alpha (so a transparent sample does not darken its
            // neighbours), falling back to the plain mean where every sample is transparent.
            float r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of their sub-cells: with 3 samples the offsets
                    // inside a texel are 1/6, 1/2 and 5/6.
                    const float u =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples) / width;
                    const float v =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) / height;
                    const Rgba c = paint(u, v);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    pr += c.r * c.a;
                    pg += c.g * c.a;
                    pb += c.b * c.a;
                }
            }
            std::uint8_t* t = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The threshold also keeps the division by a away from zero. With one opaque red
            // sample and the rest transparent black, the weighted colour is still pure red.
            const bool weighted = a > 1e-4f;
            t[0] = toByte(weighted ? pr / a : r / n);
            t[1] = toByte(weighted ? pg / a : g / n);
            t[2] = toByte(weighted ? pb / a : b / n);
            // The floor is compared with the mean alpha before rounding, so 5.8/255 under a floor
            // of 6/255 becomes 0 although it would round to 6.
            t[3] = a / n < alphaFloor ? 0 : toByte(a / n);
        }
    }
    return out;
}

std::vector<std::uint8_t> encodeTga(const TexelPicture& picture) {
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    // Sizes take two bytes each, low byte first: 128 is written as 128, 0.
    out[12] = static_cast<std::uint8_t>(picture.width);
    out[13] = static_cast<std::uint8_t>(picture.width >> 8);
    out[14] = static_cast<std::uint8_t>(picture.height);
    out[15] = static_cast<std::uint8_t>(picture.height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // 8 alpha bits, top-left origin
    // Targa stores blue first, so red and blue swap places. Rows need no reordering because the
    // header declares a top-left origin.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        out.insert(out.end(),
                   {picture.rgba[i + 2], picture.rgba[i + 1], picture.rgba[i], picture.rgba[i + 3]});
    }
    return out;
}

Canvas toCanvas(const TexelPicture& picture) {
    Canvas c(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* t = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            c.setPixel(x, y, {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f});
        }
    }
    return c;
}

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace assets::effects
