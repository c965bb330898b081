/*
 * Tools for painting repeating pictures: layered noise that wraps at the picture's edges, a
 * per-pixel painter driven by a callback, a soft-edged line that wraps round the canvas, and a TGA
 * encoder. The line's optional mask and the encoder's alpha use the same layout, one float per
 * pixel, row by row, so a mask filled by strokes can be passed on as alpha.
 */
#include "assets/village/texture_kit.hpp"

#include <algorithm>
#include <cmath>

namespace assets::village {

namespace {

// A repeatable value in 0..1 for a lattice point. The double remainder also wraps negative
// coordinates: with period 4, -1 becomes 3. The period must be positive.
float lattice(int x, int y, int period, std::uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// Flat at 0 and 1, so neighbouring cells join without a visible crease.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Blends the four lattice points round (u, v). With period 4, u = 0.9 falls in cell 3, whose
// right-hand neighbour wraps to 0, which closes the seam.
float octave(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

}  // namespace

// Each octave doubles the period, which stays whole so the sum still tiles, and halves the weight.
// Dividing by the total (0.875 for three octaves) keeps the result in 0..1; zero octaves give 0.
float tileNoise(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += octave(u, v, period, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        period *= 2;
        weight *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

// Samples at pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625, 0.875. The step across the
// seam equals the others, so no column repeats when tiled.
Canvas paintPixels(int width, int height, const std::function<Rgba(float, float)>& paint) {
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.setPixel(x, y,
                            paint((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
        }
    }
    return canvas;
}

// Writes an 18-byte header and then uncompressed pixels. Alpha must hold width times height
// values.
std::vector<std::uint8_t> encodeTgaWithAlpha(const Canvas& colour, const std::vector<float>& alpha) {
    const int w = colour.width(), h = colour.height();
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2;
    // Sizes are two bytes, low byte first: 256 is stored as 0, 1.
    out[12] = static_cast<std::uint8_t>(w);
    out[13] = static_cast<std::uint8_t>(w >> 8);
    out[14] = static_cast<std::uint8_t>(h);
    out[15] = static_cast<std::uint8_t>(h >> 8);
    out[16] = 32;
    out[17] = 0x28;
    auto byte = [](float v) {
        // Eight alpha bits, and rows stored from the top, matching the loop below.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour.pixel(x, y);
            // TGA stores blue first.
            out.push_back(byte(c.b));
            out.push_back(byte(c.g));
            out.push_back(byte(c.r));
            out.push_back(byte(alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)]));
        }
    }
    return out;
}

// End points are fractions of the canvas, but width is in pixels. The mask may be null; otherwise
// it needs one value per canvas pixel.
void stroke(Canvas& canvas, std::vector<float>* mask, float u0, float v0, float u1, float v1, float width,
            const Rgba& colour) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float ax = u0 * w, ay = v0 * h, bx = u1 * w, by = v1 * h;
    const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - width)) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + width)) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(ay, by) - width)) - 1;
    const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + width)) + 1;
    // The floor avoids dividing by zero, so a stroke of no length becomes a dot.
    const float dx = bx - ax, dy = by - ay, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f);
            const float ex = px - (ax + dx * t), ey = py - (ay + dy * t);
            // Fades over one pixel at the rim: width 4 is full up to 1.5 from the line, half at 2
            // and gone at 2.5.
            const float cover = std::clamp(width * 0.5f + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
            if (cover <= 0.0f) {
                continue;
            }
            // Wrapping happens only on writing; distances use the unwrapped position, so a stroke
            // leaving one side continues on the other.
            const int wx = ((x % canvas.width()) + canvas.width()) % canvas.width();
            const int wy = ((y % canvas.height()) + canvas.height()) % canvas.height();
            // The colour's alpha already scales the cover, so it goes in as 1 here.
            canvas.blend(wx, wy, withAlpha(colour, 1.0f), cover * colour.a);
            if (mask != nullptr) {
                float& m = (*mask)[static_cast<std::size_t>(wy) * static_cast<std::size_t>(canvas.width()) +
                                   static_cast<std::size_t>(wx)];
                // Taking the larger value keeps overlapping strokes from adding up.
                m = std::max(m, cover * colour.a);
            }
        }
    }
}

}  // namespace assets::village
