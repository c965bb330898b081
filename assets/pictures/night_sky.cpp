/*
 * Paints a night sky in layers that depend on their order: gradient, stars, moon, then cloud, so
 * the moon's disc covers stars and the cloud can drift across it. Layout values are fractions of
 * the canvas, while star sizes are multiplied by sky.pixel so that they survive downsampling. The
 * seed drives the star positions, and offsets from it give the moon and the cloud patterns of
 * their own.
 */
#include "assets/pictures/night_sky.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/glow.hpp"
#include "assets/image/gradient.hpp"
#include "assets/image/noise.hpp"
#include "assets/image/shapes.hpp"

namespace assets {

void paintMoon(Canvas& canvas, Vec2 centre, float radius, std::uint32_t seed) {
    // Halo first, wide and faint, then close and brighter: moonlight scattered in cold air.
    addGlow(canvas, centre, radius * 9.0f, fromHex(0x5d7bb8), 0.22f);
    addGlow(canvas, centre, radius * 3.2f, fromHex(0xbcd0f0), 0.35f);
    const Paint surface = [&](Vec2 p) {
        // Offsets are in moon radii, so the pattern scales with the disc. The radius divides here
        // and must be above zero.
        const float dx = (p.x - centre.x) / radius;
        const float dy = (p.y - centre.y) / radius;
        const float r2 = std::min(1.0f, dx * dx + dy * dy);
        // Maria: large soft dark patches; craters: finer noise; limb darkening toward the rim.
        const float maria = fractalNoise(dx * 1.6f + 7.0f, dy * 1.6f + 3.0f, 3, seed);
        const float fine = fractalNoise(dx * 6.0f, dy * 6.0f, 3, seed + 17u);
        // Maria darken the surface from noise 0.45 up and reach their full 0.22 at about 0.78.
        float light = 1.0f - 0.22f * std::clamp((maria - 0.45f) * 3.0f, 0.0f, 1.0f) - 0.08f * fine;
        light *= 1.0f - 0.18f * r2 * r2;
        return scaled(fromHex(0xfbf3dc), light);
    };
    fillShape(
        canvas, {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
        [&](Vec2 p) { return signedDistanceCircle(p, centre, radius); }, surface,
        std::max(1.0f, radius * 0.04f));
}

void paintNightSky(Canvas& canvas, const NightSky& sky) {
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float horizonY = sky.horizon * h;
    fillAll(canvas, linearGradient({0.0f, 0.0f}, {0.0f, horizonY},
                                   {{0.0f, fromHex(0x02040b)},
                                    {0.45f, fromHex(0x06102a)},
                                    {0.85f, fromHex(0x13244a)},
                                    {1.0f, fromHex(0x1e3259)}}));

    Random random(sky.seed);
    const float px = sky.pixel;
    const float area = (w / px) * (horizonY / px);
    // These are tries, not visible stars. The loading background has about 910 x 338 final pixels
    // of sky, so 307500 / 900 * 1.2 * 3 gives about 1230. Cubing the roll then drops those below
    // about 0.34, even high up and far from the moon.
    const int stars = static_cast<int>(area / 900.0f * sky.starDensity * 3.0f);
    const Vec2 moon{sky.moon.x * w, sky.moon.y * h};
    const float moonR = sky.moonRadius * h;
    for (int i = 0; i < stars; ++i) {
        const Vec2 p{random.uniform(0.0f, w), random.uniform(0.0f, horizonY)};
        const float roll = random.uniform();
        // Every random draw comes before the skip below, so each try uses the same share of the
        // sequence, and moving the moon does not shift the stars.
        const float tint = random.uniform();
        // Few stars near the horizon (haze) or in the moon's glare.
        const float height = 1.0f - p.y / horizonY;
        // Zero within 2 moon radii of the moon's centre, rising to full at 6.
        const float glare = std::clamp(length(p - moon) / (moonR * 4.0f) - 0.5f, 0.0f, 1.0f);
        const float brightness = std::pow(roll, 3.0f) * std::clamp(height * 1.6f, 0.0f, 1.0f) * glare;
        if (brightness < 0.04f) {
            continue;
        }
        const Rgba colour = mix(fromHex(0xaec4ff), fromHex(0xfff1d6), tint);
        const float radius = px * (0.45f + 0.6f * brightness);
        fillCircle(canvas, p, radius, withAlpha(colour, std::min(1.0f, 0.35f + brightness)), px * 0.6f);
        if (brightness > 0.55f) {
            addGlow(canvas, p, px * 3.5f, colour, 0.35f * brightness);
        }
    }

    paintMoon(canvas, moon, moonR, sky.seed + 5u);

    // Thin cloud: stretched noise, lit from the moon's side, strongest a little above the horizon.
    const auto cloudSeed = sky.seed + 29u;
    for (int y = 0; y < static_cast<int>(horizonY); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Both axes divide by the height, so the aspect ratio does not distort the noise. The
            // higher frequency in v makes the wisps about four times longer than they are thick.
            const float u = static_cast<float>(x) / h;
            const float v = static_cast<float>(y) / h;
            const float n = fractalNoise(u * 2.2f, v * 9.0f, 4, cloudSeed);
            const float band = std::exp(-std::pow((v - sky.horizon * 0.45f) / 0.16f, 2.0f)) +
                               0.6f * std::exp(-std::pow((v - sky.horizon * 0.8f) / 0.08f, 2.0f));
            // Noise up to 0.52 leaves clear sky, which is what breaks the cloud into separate
            // wisps.
            const float density = std::clamp((n - 0.52f) * 3.0f, 0.0f, 1.0f) * band;
            if (density <= 0.0f) {
                continue;
            }
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float lit = std::clamp(1.0f - length(p - moon) / (moonR * 7.0f), 0.0f, 1.0f);
            const Rgba colour = mix(fromHex(0x1b2747), fromHex(0x8a9cc4), lit * lit);
            canvas.blend(x, y, colour, density * 0.55f);
        }
    }
}

}  // namespace assets
