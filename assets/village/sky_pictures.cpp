#include "assets/village/sky_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/glow.hpp"
#include "assets/image/noise.hpp"
#include "assets/village/texture_kit.hpp"

namespace assets::village {

namespace {

constexpr float kTau = 6.2831853f;

Rgba rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A ridge line over u that repeats every turn: a few whole waves.
float ridge(float u, int seed, float amplitude) {
    Random r(static_cast<std::uint64_t>(seed));
    float h = 0.0f;
    for (int k = 1; k <= 7; ++k) {
        h += std::sin(kTau * (static_cast<float>(k) * u + r.uniform())) * amplitude / static_cast<float>(k);
    }
    return h;
}

// Fir tips along a ridge: a saw of narrow teeth, repeating with the picture.
float treeLine(float u, int teeth, std::uint32_t seed) {
    const float x = u * static_cast<float>(teeth);
    const float cell = std::floor(x);
    const float f = x - cell;
    const float tall = 0.4f + 0.6f * tileNoise(cell / static_cast<float>(teeth), 0.5f, teeth, 1, seed);
    return tall * std::max(0.0f, 1.0f - std::fabs(f - 0.5f) * 2.2f);
}

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Triangular noise of -1..1: the two draws are named, since the order in which the operands of
// one expression are evaluated is the compiler's choice.
float step(Random& random) {
    const float up = random.uniform();
    const float down = random.uniform();
    return up - down;
}

// Noise of about one step of eight bits (triangular, -1..1 steps) on every channel, so a slow
// gradient leaves no visible bands when it is stored as bytes.
Canvas dithered(Canvas c, std::uint64_t seed) {
    Random random(seed);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.pixel(x, y);
            p.r = std::clamp(p.r + step(random) / 255.0f, 0.0f, 1.0f);
            p.g = std::clamp(p.g + step(random) / 255.0f, 0.0f, 1.0f);
            p.b = std::clamp(p.b + step(random) / 255.0f, 0.0f, 1.0f);
            c.setPixel(x, y, p);
        }
    }
    return c;
}

// The rows (v) where the hills begin in column u: far hills, then nearer ones darker, the
// nearest crowned with firs.
struct HorizonLines {
    float far, mid, near;
};

HorizonLines horizonLines(float u) {
    HorizonLines lines{};
    lines.far = 0.425f - ridge(u, 3, 0.02f);
    lines.mid = 0.462f - ridge(u, 5, 0.016f);
    // The nearest ridge is crowned by firs standing in clumps with gaps between, and by broad
    // dark masses of wood, as the village's own outskirts stand.
    const float clumps = std::clamp(tileNoise(u, 0.7f, 48, 2, 29) * 1.8f - 0.45f, 0.0f, 1.0f);
    const float masses = std::max(0.0f, tileNoise(u, 0.3f, 36, 2, 31) - 0.45f);
    lines.near = 0.495f - ridge(u, 7, 0.006f) - 0.034f * treeLine(u, 160, 9) * (0.35f + 0.65f * clumps) -
                 0.022f * treeLine(u, 96, 10) * clumps - 0.03f * masses;
    return lines;
}

}  // namespace

float skylineRow(float u) {
    const HorizonLines lines = horizonLines(u);
    return std::min({lines.far, lines.mid, lines.near});
}

Rgba skyEdgeColour() {
    return rgb(0.035f, 0.05f, 0.105f);
}

Canvas paintHorizon(int width, int height) {
    const Rgba edge = skyEdgeColour();
    const Rgba mist = rgb(0.20f, 0.23f, 0.32f);
    // The moonlit grass as the village shows it where the far plane cuts it.
    const Rgba farGround = rgb(0.12f, 0.14f, 0.14f);
    const Rgba treeFoot = rgb(0.05f, 0.06f, 0.075f);
    const Rgba cutGround = rgb(0.085f, 0.10f, 0.115f);
    return dithered(
        paintPixels(width, height,
                    [&](float u, float v) {
                        // Sky: night blue at the top, a pale moonlit haze over the hills.
                        Rgba c = mix(edge, mist, std::pow(std::clamp(v / 0.5f, 0.0f, 1.0f), 2.4f));
                        const HorizonLines lines = horizonLines(u);
                        const float far = lines.far, mid = lines.mid, near = lines.near;
                        const float haze = tileNoise(u, v * 4.0f, 6, 3, 21);
                        if (v > far) {
                            c = mix(c, rgb(0.13f, 0.15f, 0.22f), 0.8f);
                        }
                        if (v > mid) {
                            c = mix(c, rgb(0.085f, 0.10f, 0.145f), 0.9f);
                        }
                        // Mist lies in the valleys between the ridges.
                        const float valley = std::exp(-std::pow((v - mid - 0.01f) / 0.014f, 2.0f));
                        c = mix(c, mist, valley * 0.4f * haze);
                        if (v > near) {
                            // Below the tree line: the wood's foot, then fields under the moon with
                            // hedgerows across them, fading to the grass the village shows where the
                            // far plane cuts it (5 to 10 degrees below the horizon, v 0.56 to 0.61).
                            c = mix(treeFoot, cutGround,
                                    smooth(std::clamp((v - 0.505f) / 0.025f, 0.0f, 1.0f)));
                            c = mix(c, farGround, smooth(std::clamp((v - 0.6f) / 0.12f, 0.0f, 1.0f)));
                            for (const float row : {0.536f, 0.556f, 0.583f}) {
                                // Soft-edged, broken runs of hedge, darker where they grow dense.
                                const float top = row - 0.005f * tileNoise(u, row * 9.0f, 64, 2, 37);
                                const float across = std::exp(-std::pow((v - top) / 0.0035f, 2.0f));
                                const float grown = tileNoise(u, row * 5.0f, 20, 2, 41);
                                const float dense = smooth(std::clamp((grown - 0.35f) * 4.0f, 0.0f, 1.0f));
                                c = mix(c, treeFoot, 0.4f * across * dense);
                            }
                            c = scaled(c, 1.0f - 0.1f * std::clamp((v - 0.75f) / 0.25f, 0.0f, 1.0f));
                            c = scaled(c, 0.9f + 0.2f * tileNoise(u, v * 2.0f, 24, 2, 23));
                        }
                        return c;
                    }),
        0xD17E);
}

Canvas paintSkyDome(int size) {
    const Rgba edge = skyEdgeColour();
    const Rgba deep = rgb(0.012f, 0.018f, 0.05f);
    const float s = static_cast<float>(size);
    Canvas sky = paintPixels(size, size, [&](float u, float v) {
        // Darkest overhead (the centre), the sides' colour at the border.
        const float r = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2.0f;
        return mix(deep, edge, std::pow(r, 1.6f));
    });
    // Stars, fewer and fainter near the edges, where the sides take over.
    Random random(0x57A2);
    for (int i = 0; i < size * 6; ++i) {
        const float u = random.uniform(), v = random.uniform();
        const float r = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2.0f;
        const float fade = 1.0f - std::clamp((r - 0.7f) / 0.28f, 0.0f, 1.0f);
        const float b = std::pow(random.uniform(), 6.0f) * 0.9f + 0.08f;
        const Rgba tint = mix(rgb(0.75f, 0.82f, 1.0f), rgb(1.0f, 0.92f, 0.8f), random.uniform());
        const float px = u * s, py = v * s;
        addGlow(sky, {px, py}, 1.2f + b * 2.0f, tint, b * fade);
    }
    // Thin clouds drifting across, lit from the moon's side.
    const Vec2 moon{kMoonU * s, kMoonV * s};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            const float wisp = fractalNoise(u * 5.0f + v * 2.0f, v * 14.0f, 4, 91);
            const float r = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2.0f;
            const float fade = 1.0f - std::clamp((r - 0.75f) / 0.23f, 0.0f, 1.0f);
            const float cloud = std::clamp((wisp - 0.56f) * 3.0f, 0.0f, 1.0f) * fade;
            const float near = std::exp(
                -std::hypot(static_cast<float>(x) - moon.x, static_cast<float>(y) - moon.y) / (s * 0.12f));
            sky.blend(x, y, rgb(0.18f + 0.3f * near, 0.2f + 0.3f * near, 0.28f + 0.3f * near), cloud * 0.55f);
        }
    }
    // The moon: a wide halo, a tight bright one, then the disc with its dark seas.
    addGlow(sky, moon, s * 0.16f, rgb(0.35f, 0.42f, 0.6f), 0.35f);
    addGlow(sky, moon, s * 0.05f, rgb(0.7f, 0.76f, 0.9f), 0.45f);
    const float radius = kMoonRadius * s;
    for (int y = static_cast<int>(moon.y - radius - 2); y <= static_cast<int>(moon.y + radius + 2); ++y) {
        for (int x = static_cast<int>(moon.x - radius - 2); x <= static_cast<int>(moon.x + radius + 2); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - moon.x) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - moon.y) / radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = std::clamp((1.0f - d) * radius, 0.0f, 1.0f);
            if (cover <= 0.0f) {
                continue;
            }
            const float seas = fractalNoise(dx * 1.8f + 4.0f, dy * 1.8f + 2.0f, 3, 93);
            const float shade = 0.78f + 0.22f * std::sqrt(std::max(0.0f, 1.0f - d * d));
            const Rgba c = mix(rgb(1.0f, 0.99f, 0.95f), rgb(0.72f, 0.74f, 0.78f),
                               std::clamp((seas - 0.5f) * 2.5f, 0.0f, 0.8f));
            sky.blend(x, y, scaled(c, shade), cover);
        }
    }
    return dithered(std::move(sky), 0xD17F);
}

Canvas paintMoonSurface(int size) {
    Canvas c = paintPixels(size, size, [](float u, float v) {
        const float seas = tileNoise(u, v, 4, 3, 201);
        return scaled(rgb(0.85f, 0.85f, 0.82f), 0.7f + 0.3f * (seas > 0.55f ? 0.6f : 1.0f));
    });
    Random r(0xC4A7);
    const float s = static_cast<float>(size);
    for (int i = 0; i < 70; ++i) {
        const Vec2 at{r.uniform() * s, r.uniform() * s};
        const float radius = s * std::pow(r.uniform(), 2.0f) * 0.06f + 1.5f;
        addGlow(c, at, radius, rgb(-0.25f, -0.25f, -0.25f), 1.0f);
        addGlow(c, at + Vec2{-radius * 0.35f, -radius * 0.35f}, radius * 0.4f, rgb(0.15f, 0.15f, 0.15f),
                1.0f);
    }
    return c;
}

}  // namespace assets::village
