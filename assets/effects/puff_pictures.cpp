#include "assets/effects/puff_pictures.hpp"

#include <cmath>

#include "assets/image/noise.hpp"

namespace assets::effects {

namespace {

constexpr int kPuffSize = 128;
constexpr float kAlphaFloor = 2.0f / 255.0f;

struct PuffStyle {
    Rgba shadow;       // colour where the noise is low
    Rgba light;        // and where it is high
    float peakAlpha;   // alpha at the heart of the puff
    float reach;       // radius (half side = 1) where the alpha has fallen to 0
    float core;        // radius inside which it is full
    float edgeWobble;  // how far the noise moves the outline
    float grain;       // frequency of the inner noise
    float detail;      // how much the inner noise shades the alpha
    float noiseLow;    // inner noise below this is a gap in the puff
    float noiseHigh;   // and above this its thickest part
    std::uint32_t seed;
};

Rgba puff(const PuffStyle& s, float u, float v) {
    const float dx = u * 2.0f - 1.0f;
    const float dy = v * 2.0f - 1.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The outline wobbles with the angle, never past the reach.
    const float angle = std::atan2(dy, dx);
    const float wobble =
        fractalNoise(std::cos(angle) * 1.7f + 5.0f, std::sin(angle) * 1.7f + 5.0f, 3, s.seed);
    const float outline = s.reach * (1.0f - s.edgeWobble * wobble);
    const float body = smoothStep(outline, s.core, r);
    const float inner = fractalNoise(u * s.grain, v * s.grain, 4, s.seed + 7u);
    const float thickness = smoothStep(s.noiseLow, s.noiseHigh, inner);
    const float a = s.peakAlpha * body * (1.0f - s.detail + s.detail * thickness);
    Rgba c = mix(s.shadow, s.light, inner);
    c.a = r >= s.reach ? 0.0f : a;
    return c;
}

}  // namespace

TexelPicture paintSmokePuff() {
    // Billows with gaps between them, so that a column of overlapping puffs still reads as smoke
    // and not as one glowing ball.
    const PuffStyle style{
        fromHex(0x1c2028), fromHex(0x383e48), 0.9f, 0.94f, 0.1f, 0.25f, 4.0f, 0.85f, 0.3f, 0.72f, 4101u};
    return paintTexels(
        kPuffSize, kPuffSize, [&](float u, float v) { return puff(style, u, v); }, 3, kAlphaFloor);
}

TexelPicture paintFogBank() {
    // One colour throughout: a bank close to the camera is magnified a hundredfold, where the
    // colour steps of a block-compressed texture would show as bands.
    const PuffStyle style{
        fromHex(0x707c90), fromHex(0x707c90), 0.95f, 0.97f, 0.15f, 0.12f, 2.5f, 0.35f, 0.0f, 1.0f, 4102u};
    return paintTexels(
        kPuffSize, kPuffSize, [&](float u, float v) { return puff(style, u, v); }, 3, kAlphaFloor);
}

}  // namespace assets::effects
