#include "assets/effects/spark_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/gradient.hpp"
#include "assets/image/noise.hpp"

namespace assets::effects {

namespace {

constexpr int kFlameSize = 128;
constexpr int kFlareSize = 128;

// Light that keeps its hue as it saturates: 1 - e^-x per channel.
Rgba exposed(float r, float g, float b) {
    // An input of 0 stays 0, 1 gives about 0.63 and 3 about 0.95, so summed light bends towards
    // full instead of clipping.
    return {1.0f - std::exp(-r), 1.0f - std::exp(-g), 1.0f - std::exp(-b), 1.0f};
}

// The skull fire is drawn 5 units behind the skull's centre, each flame a square of half-size 9 to
// 19 round a cranium of about 12: so that its fire shows round the skull from the front too, the
// flame is bright nearly out to the edges of its square, a rounded square of flame with a hot heart,
// darkening only in a thin rim.
Rgba flame(float u, float v) {
    const float dx = u * 2.0f - 1.0f;
    float dy = v * 2.0f - 1.0f;
    // A tongue rather than a disc: it reaches higher above its heart than below it.
    dy = dy < 0.0f ? dy * 0.9f : dy * 1.05f;
    const float flicker = fractalNoise(u * 5.0f, v * 3.0f, 3, 5101u);
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    // Tongues round the rim: the reach varies with the angle, licking furthest upwards.
    const float angle = std::atan2(dy, dx);
    const float tongues = valueNoise(angle * 2.2f + 7.0f, 0.5f, 5107u) * (1.0f - 0.5f * std::max(dy, 0.0f));
    const float round = std::pow(std::pow(ax, 2.4f) + std::pow(ay, 2.4f), 1.0f / 2.4f) *
                        (0.82f + 0.16f * flicker + 0.2f * (0.5f - tongues));
    const float fence = smoothStep(0.95f, 0.8f, std::max(std::fabs(dx), std::fabs(v * 2.0f - 1.0f)));
    const float body = smoothStep(0.95f, 0.62f, round);
    const float heart = smoothStep(0.6f, 0.0f, round);
    const float heat = body * (0.62f + 0.38f * heart) * fence;
    static const std::vector<ColourStop> kStops = {{0.0f, fromHex(0x000000)},  {0.25f, fromHex(0x3a0a00)},
                                                   {0.5f, fromHex(0xb84508)},  {0.75f, fromHex(0xffa22a)},
                                                   {0.92f, fromHex(0xffe08a)}, {1.0f, fromHex(0xfff4d0)}};
    return sampleStops(kStops, heat);
}

Rgba flare(const Rgba& colour, std::uint32_t seed, float u, float v) {
    const float dx = u * 2.0f - 1.0f;
    const float dy = v * 2.0f - 1.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Everything fades out before the square's edge: black borders add nothing.
    const float fence =
        smoothStep(0.98f, 0.7f, std::max(std::fabs(dx), std::fabs(dy))) * smoothStep(1.0f, 0.6f, r);
    const float core = std::exp(-r * r / (2.0f * 0.035f * 0.035f)) * 3.0f;
    const float glow = std::exp(-r * r / (2.0f * 0.2f * 0.2f)) * 0.9f + std::exp(-r * 7.0f) * 0.8f;
    const auto ray = [](float along, float across, float width) {
        return std::exp(-std::fabs(across) / width) * std::pow(std::max(0.0f, 1.0f - std::fabs(along)), 2.5f);
    };
    // The same axes turned by 45 degrees, for the fainter diagonal rays.
    const float diagonalA = (dx + dy) * 0.70710678f;
    const float diagonalB = (dx - dy) * 0.70710678f;
    // The angle times 3 spans about -9.4 to 9.4, so adding 10 keeps the noise coordinate positive.
    const float twinkle = 0.85f + 0.3f * valueNoise(std::atan2(dy, dx) * 3.0f + 10.0f, 0.5f, seed);
    const float rays = (ray(dx, dy, 0.012f) + ray(dy, dx, 0.012f)) * 1.6f +
                       (ray(diagonalA, diagonalB, 0.008f) + ray(diagonalB, diagonalA, 0.008f)) * 0.55f;
    const float white = (core + rays * 0.45f) * fence;
    const float tint = (glow + rays * 0.9f) * twinkle * fence;
    return exposed(white + tint * colour.r * 1.6f, white + tint * colour.g * 1.6f,
                   white + tint * colour.b * 1.6f);
}

}  // namespace

TexelPicture paintFlame() {
    return paintTexels(kFlameSize, kFlameSize, flame, 3, 0.0f);
}

TexelPicture paintFlare(const Rgba& colour, std::uint32_t seed) {
    return paintTexels(
        kFlareSize, kFlareSize, [&](float u, float v) { return flare(colour, seed, u, v); }, 3, 0.0f);
}

}  // namespace assets::effects
