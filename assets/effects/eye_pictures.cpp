#include "assets/effects/eye_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/gradient.hpp"

namespace assets::effects {

namespace {

constexpr int kEyesWidth = 128;
constexpr int kEyesHeight = 64;
constexpr float kCentreX = 38.0f;  // the left eye; the right one mirrors it about x = 64
constexpr float kCentreY = 33.0f;
constexpr float kHalfWidth = 22.0f;
constexpr float kOpenHalfHeight = 13.0f;
constexpr float kSlant = 0.21f;  // radians: inner corners lower, a hostile look
constexpr float kPupilHalfWidth = 2.6f;
const Vec2 kGlintAt{-8.0f, -5.0f};  // in the eye's frame, wide open
const Rgba kHot = fromHex(0xfff38a);
const Rgba kIris = fromHex(0xb8e23a);
const Rgba kRim = fromHex(0x6fa51c);

// The eye a point of the left half belongs to, in the eye's own frame (x along it, y down).
Vec2 eyeFrame(Vec2 p) {
    const float dx = p.x - kCentreX;
    const float dy = p.y - kCentreY;
    const float c = std::cos(kSlant);
    const float s = std::sin(kSlant);
    return {dx * c + dy * s, -dx * s + dy * c};
}

Rgba eye(float openness, float u, float v) {
    Vec2 p{u * kEyesWidth, v * kEyesHeight};
    if (p.x > kEyesWidth / 2.0f) {
        p.x = kEyesWidth - p.x;  // mirrored exactly
    }
    const Vec2 e = eyeFrame(p);
    const float along = e.x / kHalfWidth;
    Rgba outside = kRim;
    outside.a = 0.0f;
    if (openness <= 0.0f || std::fabs(along) >= 1.0f) {
        return outside;
    }
    // Almond lids: the upper one arches higher than the lower.
    const float lid = std::pow(1.0f - along * along, 0.75f) * kOpenHalfHeight * openness;
    const float upper = -lid;
    const float lower = lid * 0.8f;
    if (e.y < upper || e.y > lower) {
        return outside;
    }
    const float toLid = std::min(e.y - upper, lower - e.y);
    const float radial = std::sqrt(along * along + (e.y / kOpenHalfHeight) * (e.y / kOpenHalfHeight));
    Rgba c = mix(kHot, kIris, smoothStep(0.1f, 0.95f, radial));
    c = mix(kRim, c, smoothStep(0.0f, 1.6f, toLid));
    // A vertical slit, widest at the middle of the eye.
    const float pupilHeight = kOpenHalfHeight * 0.95f;
    const float slit =
        kPupilHalfWidth * std::sqrt(std::max(0.0f, 1.0f - (e.y / pupilHeight) * (e.y / pupilHeight)));
    const float dark = smoothStep(slit + 0.8f, slit - 0.4f, std::fabs(e.x));
    c = mix(c, fromHex(0x120d02), dark);
    // A glint high on the outer side of the iris, scaled with the opening.
    const float gx = (e.x - kGlintAt.x) / 2.2f;
    const float gy = (e.y - kGlintAt.y * openness) / (1.6f * std::max(openness, 0.3f));
    c = mix(c, fromHex(0xffffff), smoothStep(1.0f, 0.4f, std::sqrt(gx * gx + gy * gy)));
    c.a = 1.0f;
    return c;
}

Rgba skullGlow(float u, float v) {
    const float dx = u * 2.0f - 1.0f;
    const float dy = v * 2.0f - 1.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    static const std::vector<ColourStop> kStops = {{0.0f, fromHex(0xfff6d8)},
                                                   {0.18f, fromHex(0xffd25a)},
                                                   {0.45f, fromHex(0xff7a18)},
                                                   {1.0f, fromHex(0xc02804)}};
    Rgba c = sampleStops(kStops, r);
    const float falloff = smoothStep(0.95f, 0.0f, r);
    c.a = r >= 0.95f ? 0.0f : std::min(1.0f, falloff * falloff * 1.15f + 0.9f * std::exp(-r * r / 0.01f));
    return c;
}

}  // namespace

TexelPicture paintEyePair(float openness) {
    // Alpha under 5 is never left behind: the alpha test would let a faint texel through as opaque.
    TexelPicture pair = paintTexels(
        kEyesWidth, kEyesHeight, [&](float u, float v) { return eye(openness, u, v); }, 4, 6.0f / 255.0f);
    // The right half is the left one mirrored byte for byte, rounding included.
    for (int y = 0; y < kEyesHeight; ++y) {
        for (int x = kEyesWidth / 2; x < kEyesWidth; ++x) {
            const std::size_t to = (static_cast<std::size_t>(y) * kEyesWidth + x) * 4;
            const std::size_t from = (static_cast<std::size_t>(y) * kEyesWidth + (kEyesWidth - 1 - x)) * 4;
            std::copy_n(pair.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        pair.rgba.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return pair;
}

TexelPicture paintSkullEyeGlow() {
    return paintTexels(64, 64, skullGlow, 3, 1.0f / 255.0f);
}

}  // namespace assets::effects
