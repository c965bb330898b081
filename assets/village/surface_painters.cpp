/*
 * Paints the village's surface pictures in code, with colours given as plain numbers. paintSurface
 * picks one painter per opaque surface. Such a painter hands paintPixels a function of (u, v) that
 * layers tileNoise over a few base colours; grass and mud then draw strokes on the finished
 * canvas. paintCutOut makes the pictures with transparency and returns colour and alpha as two
 * separate buffers of the same size. Scattered details come from Random with fixed seeds, so
 * adding, removing or reordering draws changes the details that follow. lattice01 gives a shingle
 * or a stone its own repeatable tone.
 */
#include "assets/village/surface_painters.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/noise.hpp"

namespace assets::village {

namespace {

Rgba rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Clamps first, so inputs outside 0..1 give exactly 0 or 1, then eases with zero slope at both
// ends: 0.25 becomes about 0.16 and 0.5 stays 0.5. Callers scale a noise threshold into it to get
// soft-edged patches.
float smooth01(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Tilled soil for the pumpkin patch: dark clods and furrows, no water.
Canvas soil(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float clods = tileNoise(u, v, 16, 3, 15);
        // Nine is a whole number of furrows, so the sine meets itself where v wraps; a fractional
        // count would leave a seam. The noise shifts the phase by a share of a furrow, which makes
        // the rows waver.
        const float furrow = 0.5f + 0.5f * std::sin((v * 9.0f + tileNoise(u, v, 3, 1, 16) * 0.8f) * 6.28318f);
        Rgba s = mix(rgb(0.19f, 0.14f, 0.10f), rgb(0.33f, 0.26f, 0.18f), clods * 0.7f + furrow * 0.3f);
        // The greenish patches begin where the noise passes 0.66 and reach their full 0.6 weight
        // at 0.91.
        s = mix(s, rgb(0.28f, 0.32f, 0.16f), smooth01((tileNoise(u, v, 5, 2, 17) - 0.66f) * 4.0f) * 0.6f);
        return s;
    });
}

float fract(float x) {
    return x - std::floor(x);
}

Canvas grass(int n) {
    Canvas c = paintPixels(n, n, [](float u, float v) {
        const float big = tileNoise(u, v, 4, 3, 1), fine = tileNoise(u, v, 32, 2, 2);
        // Cold grass for moonlight: grey-green turning to blue-grey, never the green of a summer dusk.
        const Rgba lush = rgb(0.22f, 0.29f, 0.23f), dry = rgb(0.31f, 0.33f, 0.31f),
                   dirt = rgb(0.24f, 0.21f, 0.19f);
        Rgba base = mix(lush, dry, std::clamp(big * 1.6f - 0.45f, 0.0f, 1.0f));
        // Bare dirt starts at noise 0.62 and stops at a weight of 0.7, reached at 0.795, so some
        // grass colour remains in the barest spots.
        base = mix(base, dirt, std::clamp((tileNoise(u, v, 8, 2, 3) - 0.62f) * 4.0f, 0.0f, 0.7f));
        return scaled(base, 0.8f + 0.4f * fine);
    });
    Random r(17);
    // The blade count grows with the width, not the area: 512 pixels give 4608 blades. Lengths are
    // shares of the picture, but the stroke width is in pixels, so another size changes how dense
    // the grass looks.
    for (int i = 0; i < n * 9; ++i) {
        const float u = r.uniform(), v = r.uniform(), len = r.uniform(0.01f, 0.03f),
                    lean = r.uniform(-0.012f, 0.012f);
        const float k = r.uniform(0.6f, 1.35f);
        // Blades run towards smaller v. The one factor k scales the three channels together, so
        // blades differ in brightness but not in hue. No mask is passed because this picture is
        // opaque.
        stroke(c, nullptr, u, v, u + lean, v - len, 1.1f, rgb(0.21f * k, 0.29f * k, 0.22f * k));
    }
    return c;
}

// Puddles lie in the wheel tracks, long along the lane.
struct Puddle {
    float u, v, ru, rv;
};
std::vector<Puddle> puddles() {
    Random r(18);
    std::vector<Puddle> out;
    for (int i = 0; i < 4; ++i) {
        // The two tracks lie 0.18 either side of the middle, the same offset mud uses for its
        // wheel tracks; move both together or the puddles leave the ruts.
        const float track = r.uniform() < 0.5f ? 0.32f : 0.68f;
        // The braced list fixes the order of the four draws from left to right, which a call with
        // ordinary arguments would not.
        out.push_back({track + r.uniform(-0.04f, 0.04f), r.uniform(), r.uniform(0.04f, 0.09f),
                       r.uniform(0.05f, 0.14f)});
    }
    return out;
}

// Returns 0 on dry ground up to 1 in deep water. Overlapping puddles take the larger value instead
// of adding up, so the result stays in that range; an empty list gives 0.
float puddleDepth(float u, float v, const std::vector<Puddle>& list) {
    float depth = 0.0f;
    for (const Puddle& p : list) {
        // Copies one picture above and below carry a puddle over the v edge: for a centre at 0.98
        // and a pixel at 0.02, the copy at -1 is only 0.04 away. The u direction needs no copies,
        // because the puddles sit too close to the tracks to reach the sides.
        for (float wrap : {-1.0f, 0.0f, 1.0f}) {
            const float du = (u - p.u) / p.ru, dv = (v - p.v - wrap) / p.rv;
            // The noise moves the rim in and out around the ellipse's nominal edge of 1, giving a
            // ragged shore.
            const float edge = 0.85f + 0.3f * tileNoise(u, v, 16, 2, 13);
            depth = std::max(depth, smooth01((edge - (du * du + dv * dv)) * 4.0f));
        }
    }
    return depth;
}

Canvas mud(int n) {
    const std::vector<Puddle> list = puddles();
    Canvas c = paintPixels(n, n, [&](float u, float v) {
        const float big = tileNoise(u, v, 4, 3, 11), fine = tileNoise(u, v, 48, 2, 12);
        Rgba base = mix(rgb(0.30f, 0.24f, 0.17f), rgb(0.22f, 0.17f, 0.12f), big);
        // Wheel tracks along the lane and puddles standing in them.
        const float track = std::exp(-std::pow((std::fabs(u - 0.5f) - 0.18f) / 0.05f, 2.0f));
        base = mix(base, rgb(0.18f, 0.14f, 0.10f), track * 0.5f);
        // Standing water shows the night sky: darker than the mud, a faint blue sheen.
        const float depth = puddleDepth(u, v, list);
        // The dark coat goes on before the sheen, and both scale with depth, so the shore fades
        // into the mud without a line.
        base = mix(base, rgb(0.10f, 0.10f, 0.11f), depth * 0.8f);
        base = mix(base, rgb(0.24f, 0.25f, 0.28f), depth * 0.3f * tileNoise(u, v, 20, 2, 14));
        return scaled(base, 0.85f + 0.3f * fine);
    });
    Random r(19);
    // Pebbles are very short, thick strokes, laid after the mud so that they lie on top of it.
    for (int i = 0; i < n / 2; ++i) {
        const float u = r.uniform(), v = r.uniform(), s = r.uniform(0.002f, 0.006f);
        stroke(c, nullptr, u, v, u + s, v + s * 0.5f, r.uniform(1.5f, 3.5f), rgb(0.38f, 0.34f, 0.3f));
    }
    return c;
}

Canvas planks(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float boards = 7.0f;
        const float x = u * boards;
        const int board = static_cast<int>(std::floor(x));
        const float across = fract(x);
        // Gives the seven boards different offsets into the noise: board 1 gets 37 % 11 = 4, so
        // 4/11, and board 2 gets 8/11. With the seed also changing by board, the grain does not
        // run on from one board to the next.
        const float shift = static_cast<float>((board * 37) % 11) / 11.0f;
        // Squeezing u to a fifth stretches the grain sideways within a board. The noise then no
        // longer matches at u = 0 and 1, but a board edge lies there, in the dark gap.
        const float grain = tileNoise(u * 0.2f + shift, v, 3, 2, 21 + static_cast<std::uint32_t>(board));
        // Forty half-waves make twenty whole ones, so the streaks join up where v wraps.
        const float streak = 0.5f + 0.5f * std::sin((v * 40.0f + grain * 9.0f + across * 2.0f) * 3.14159f);
        Rgba wood =
            mix(rgb(0.42f, 0.35f, 0.26f), rgb(0.34f, 0.30f, 0.26f), static_cast<float>(board % 3) / 2.0f);
        wood = scaled(wood, 0.8f + 0.2f * streak + 0.2f * (tileNoise(u, v, 16, 2, 23) - 0.5f));
        // Distance to the nearer board edge, in board widths. The shade runs from 0.25 at the very
        // edge to 0.75 at 0.05, then jumps to full, which draws the crisp border of the board.
        const float gap = std::min(across, 1.0f - across);
        if (gap < 0.05f) {
            wood = scaled(wood, 0.25f + gap * 10.0f);
        }
        const float knot = tileNoise(u, v, 10, 1, 29 + static_cast<std::uint32_t>(board));
        return knot > 0.86f ? scaled(wood, 0.6f) : wood;
    });
}

Canvas shingles(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float rows = 8.0f, across = 6.0f;
        const float y = v * rows;
        const int row = static_cast<int>(std::floor(y));
        // Odd rows shift by half a shingle, so joints do not line up from row to row. The row
        // count must stay even, or two rows with the same shift would meet where v wraps.
        const float x = u * across + (row % 2 == 0 ? 0.0f : 0.5f);
        const int col = static_cast<int>(std::floor(x));
        const float fx = fract(x), fy = fract(y);
        const float tone = lattice01(col, row);
        Rgba s = mix(rgb(0.33f, 0.29f, 0.27f), rgb(0.24f, 0.22f, 0.23f), tone);
        s = mix(s, rgb(0.24f, 0.30f, 0.18f),
                std::clamp((tileNoise(u, v, 5, 2, 31) - 0.55f) * 3.0f, 0.0f, 0.8f));
        s = scaled(s, 0.55f + 0.45f * fy);  // the lower shingle's top lies in the upper's shade
        if (std::min(fx, 1.0f - fx) < 0.04f) {
            s = scaled(s, 0.45f);
        }
        return scaled(s, 0.9f + 0.2f * tileNoise(u, v, 64, 1, 33));
    });
}

// The seed moves the stones' centres and also picks the surface noise, so two surfaces with
// different seeds get different layouts as well as different grain.
Canvas stone(int n, std::uint32_t seed, Rgba a, Rgba b) {
    return paintPixels(n, n, [&](float u, float v) {
        // Cells of a jittered grid: the nearest two centres give the mortar between stones.
        const int cells = 5;
        float d1 = 9, d2 = 9;
        int id = 0;
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                const int cx = static_cast<int>(std::floor(u * cells)) + i;
                const int cy = static_cast<int>(std::floor(v * cells)) + j;
                // The jitter keeps a centre between 0.2 and 0.8 of its cell, so centres in
                // neighbouring cells stay at least 0.4 of a cell apart along that axis.
                const float px = (static_cast<float>(cx) + 0.2f +
                                  0.6f * lattice01(cx * 7 + 1, cy * 3 + static_cast<int>(seed))) /
                                 cells;
                const float py = (static_cast<float>(cy) + 0.2f +
                                  0.6f * lattice01(cx * 5 + 3, cy * 11 + static_cast<int>(seed))) /
                                 cells;
                const float d = std::hypot((u - px) * 1.0f, (v - py) * 1.3f);
                if (d < d1) {
                    // The old nearest centre becomes the second nearest; without this step the
                    // mortar width would be measured against the wrong stone.
                    d2 = d1;
                    d1 = d;
                    id = ((cx % cells + cells) % cells) * 31 + ((cy % cells + cells) % cells);
                } else if (d < d2) {
                    d2 = d;
                }
            }
        }
        Rgba s = mix(a, b, lattice01(id, 3));
        s = scaled(s, 0.8f + 0.35f * tileNoise(u, v, 24, 2, seed));
        // The difference is 0 on the border between two stones and grows inwards; multiplying by
        // the cell count measures it in cells. Mortar darkens to 0.3 on the border and to 0.7 at
        // the 0.08 limit.
        const float mortar = (d2 - d1) * cells;
        return mortar < 0.08f ? scaled(s, 0.3f + mortar * 5.0f) : s;
    });
}

Canvas bark(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float wobble = tileNoise(u, v, 3, 2, 41) * 0.8f;
        // Twelve whole furrows across u close up at the sides, while the wobble lets them wander
        // as they run along v.
        const float furrow = 0.5f + 0.5f * std::sin((u * 12.0f + wobble) * 6.28318f);
        const float plates = tileNoise(u, v * 0.5f, 12, 2, 43);
        Rgba b = mix(rgb(0.20f, 0.17f, 0.14f), rgb(0.36f, 0.32f, 0.27f), furrow * 0.7f + plates * 0.3f);
        return scaled(b, 0.85f + 0.3f * tileNoise(u, v, 40, 1, 45));
    });
}

Canvas pumpkinSkin(int n) {
    return paintPixels(n, n, [](float u, float v) {
        // The absolute sine folds five full waves into ten ribs, with creases at u = 0, 0.1, 0.2
        // and so on. The power of 0.6 below lifts the middle values, 0.5 to about 0.66, so the
        // creases stay narrow and the ribs broad.
        const float rib = std::fabs(std::sin(u * 10.0f * 3.14159f));
        Rgba p = mix(rgb(0.62f, 0.26f, 0.05f), rgb(0.92f, 0.50f, 0.12f), std::pow(rib, 0.6f));
        p = mix(p, rgb(0.45f, 0.35f, 0.1f),
                std::clamp((tileNoise(u, v, 6, 2, 51) - 0.7f) * 3.0f, 0.0f, 0.5f));
        return scaled(p, 0.9f + 0.2f * tileNoise(u, v, 32, 1, 52));
    });
}

// Red stays at 1 while green and blue follow the noise, so the glow shifts between orange and
// yellow without dark spots.
Canvas ember(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float f = tileNoise(u, v, 4, 2, 61);
        return mix(rgb(1.0f, 0.48f, 0.08f), rgb(1.0f, 0.82f, 0.38f), f);
    });
}

Canvas iron(int n) {
    return paintPixels(n, n, [](float u, float v) {
        const float rust = tileNoise(u, v, 5, 3, 71);
        Rgba i = mix(rgb(0.22f, 0.21f, 0.21f), rgb(0.45f, 0.24f, 0.11f),
                     std::clamp((rust - 0.4f) * 2.5f, 0.0f, 1.0f));
        return scaled(i, 0.8f + 0.4f * tileNoise(u, v, 32, 1, 72));
    });
}

Canvas headstone(int n) {
    return paintPixels(n, n, [](float u, float v) {
        Rgba s = scaled(rgb(0.50f, 0.50f, 0.49f), 0.85f + 0.3f * tileNoise(u, v, 20, 3, 83));
        // Adding v makes moss gather towards v = 1: noise of 0.5 gives none at the top, but 0.85
        // at the bottom, a weight of 0.39.
        const float moss = tileNoise(u, v, 6, 3, 85) + v * 0.35f;
        s = mix(s, rgb(0.22f, 0.33f, 0.14f), std::clamp((moss - 0.72f) * 3.0f, 0.0f, 0.9f));
        // Cracks follow the contour where the noise passes 0.5, which yields thin winding lines;
        // the 0.012 limit sets their thickness.
        const float crack = std::fabs(tileNoise(u, v, 3, 3, 87) - 0.5f);
        return crack < 0.012f ? scaled(s, 0.4f) : s;
    });
}

Canvas window(int n) {
    return paintPixels(n, n, [](float u, float v) {
        // The glow is brightest slightly above the middle and reaches its darkest colour two
        // thirds of a picture away, so only the far corners are fully dim.
        const float centre = 1.0f - std::min(1.0f, std::hypot(u - 0.5f, v - 0.45f) * 1.5f);
        const float grime = tileNoise(u, v, 6, 2, 91);
        Rgba w = mix(rgb(0.85f, 0.42f, 0.12f), rgb(1.0f, 0.80f, 0.45f), centre);
        return scaled(w, 0.8f + 0.2f * grime);
    });
}

}  // namespace

// Hashes the two coordinates into a value from 0 to 1, both ends included. Converting to unsigned
// makes negative cells and overflowing products well defined. Changing a constant here rearranges
// the shingles' tones and the stones alike.
float lattice01(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

Canvas paintSurface(Surface s, int size) {
    switch (s) {
        case kGrass:
            return grass(size);
        case kMud:
            return mud(size);
        case kPlanks:
            return planks(size);
        case kShingles:
            return shingles(size);
        case kStone:
            return stone(size, 77, rgb(0.46f, 0.45f, 0.43f), rgb(0.38f, 0.36f, 0.35f));
        case kBark:
            return bark(size);
        case kPumpkinSkin:
            return pumpkinSkin(size);
        case kEmber:
            return ember(size);
        case kIron:
            return iron(size);
        case kHeadstone:
            return headstone(size);
        case kRock:
            return stone(size, 79, rgb(0.40f, 0.39f, 0.36f), rgb(0.33f, 0.33f, 0.32f));
        case kWindow:
            return window(size);
        case kSoil:
            return soil(size);
        // A surface without a case of its own, the cut-outs among them, falls back to grass here;
        // surfacePicture sends those marked with alpha to paintCutOut instead.
        default:
            return grass(size);
    }
}

// Alpha starts at zero, one value per pixel, row by row from the top. Mist writes it directly,
// while the two foliage pictures build it up only through strokes. The backdrop colour is painted
// under transparent pixels too, so filtered edges pick up a plant colour and not black.
CutOut paintCutOut(Surface s, int size) {
    CutOut out{Canvas(size, size),
               std::vector<float>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0.0f)};
    Random r(s == kFirNeedles ? 101 : 103);
    if (s == kMist) {
        // A bank of haze, thickest at its foot (the top rows here, v = 0 where the cards meet the
        // ground) and thinning softly upwards and towards its ends, never more than half opaque
        // so the trunks and the ground show through it; the noise only stirs it into long low
        // wisps. Its colour sinks towards the dark where it thins, so the edge the alpha test cuts
        // melts into the forest behind.
        const auto density = [](float u, float v) {
            // Reaches 1 at 35 percent of the width from either side; the next step clamps and
            // eases it, so the bank fades to nothing at both ends.
            const float end = std::min(u, 1.0f - u) / 0.35f;
            const float ends = std::clamp(end, 0.0f, 1.0f) * std::clamp(end, 0.0f, 1.0f) *
                               (3.0f - 2.0f * std::clamp(end, 0.0f, 1.0f));
            const float rise = std::pow(1.0f - v, 1.7f);
            const float wisps = tileNoise(u * 0.5f, v * 0.35f, 4, 3, 107);
            return ends * rise * std::clamp(0.45f + 0.8f * wisps, 0.0f, 1.0f);
        };
        constexpr float kDensest = 0.55f;
        // The environment's cut-outs drop what is under 50 of 255: from there up the haze brightens
        // out of the forest's dark, so where the test cuts it there is nothing to see.
        constexpr float kCut = 50.0f / 255.0f / kDensest;
        out.colour = paintPixels(size, size, [&](float u, float v) {
            // kCut is the alpha threshold divided by kDensest, about 0.36, because density is
            // compared here before that scaling. A density of 0.36 gives the dark colour and 1 the
            // pale one.
            const float k = std::clamp((density(u, v) - kCut) / (1.0f - kCut), 0.0f, 1.0f);
            return mix(rgb(0.09f, 0.10f, 0.15f), rgb(0.46f, 0.50f, 0.59f), k);
        });
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, as paintPixels does, so alpha and colour come from the
                // same density.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                          static_cast<std::size_t>(x)] = kDensest * std::clamp(density(u, v), 0.0f, 1.0f);
            }
        }
    } else if (s == kFirNeedles) {
        // A skirt of boughs runs from the trunk (v = 0), in the shade of the skirt above, out to
        // its tips at the rim (v = 1), which catch the moon.
        const auto lightAt = [](float v) { return 0.55f + 0.7f * v * v; };
        out.colour = paintPixels(size, size, [&](float u, float v) {
            return scaled(rgb(0.13f, 0.22f, 0.14f), lightAt(v) * (0.8f + 0.4f * tileNoise(u, v, 8, 2, 105)));
        });
        // Sprays of needles; fewer towards the rim (the bottom rows), so the edge is ragged.
        for (int i = 0; i < size * 40; ++i) {
            const float u = r.uniform(), v = std::sqrt(r.uniform()) * 0.97f;
            // Multiplying by lightAt gives the needles the same shading from trunk to rim as the
            // backdrop behind them.
            const float len = r.uniform(0.02f, 0.05f), k = r.uniform(0.7f, 1.4f) * lightAt(v);
            const float side = r.uniform() < 0.5f ? -1.0f : 1.0f;
            stroke(out.colour, &out.alpha, u, v, u + side * len * 0.6f, v + len, 1.3f,
                   rgb(0.12f * k, 0.24f * k, 0.14f * k));
        }
        // Fresh, paler growth at the bough tips.
        for (int i = 0; i < size * 6; ++i) {
            const float u = r.uniform(), v = 0.55f + 0.42f * std::sqrt(r.uniform());
            const float len = r.uniform(0.015f, 0.035f), k = r.uniform(0.9f, 1.25f);
            const float side = r.uniform() < 0.5f ? -1.0f : 1.0f;
            stroke(out.colour, &out.alpha, u, v, u + side * len * 0.6f, v + len, 1.0f,
                   rgb(0.19f * k, 0.33f * k, 0.20f * k));
        }
    } else {
        out.colour = paintPixels(size, size, [](float, float v) {
            return mix(rgb(0.40f, 0.36f, 0.21f), rgb(0.60f, 0.53f, 0.32f), 1.0f - v);
        });
        // Blades from the bottom edge, longest in the middle, so the tuft's outline is a mound.
        for (int i = 0; i < size / 2; ++i) {
            const float first = r.uniform();
            const float second = r.uniform();
            // The sum of two draws peaks in the middle, so blades crowd round u = 0.5 and thin out
            // towards 0.08 and 0.92.
            const float u = 0.5f + (first + second - 1.0f) * 0.42f;
            const float middle = 1.0f - std::fabs(u - 0.5f) * 1.8f;
            // In the middle a blade reaches up to 0.92; at u = 0.92 middle falls to about 0.24 and
            // the longest is about 0.54.
            const float len = r.uniform(0.3f, 0.92f) * (0.45f + 0.55f * middle);
            // The second term tilts blades away from the centre, more so the farther out they
            // stand, which fans the tuft.
            const float lean = r.uniform(-0.12f, 0.12f) + (u - 0.5f) * 0.3f;
            const float k = r.uniform(0.7f, 1.3f);
            const Rgba blade = rgb(0.50f * k, 0.45f * k, 0.27f * k);
            // Two strokes make one blade: a wide lower half and a thin upper half that starts
            // exactly where the first ends. Keep the shared point the same in both calls or the
            // blade breaks.
            stroke(out.colour, &out.alpha, u, 0.99f, u + lean * 0.5f, 0.99f - len * 0.5f, 2.2f, blade);
            stroke(out.colour, &out.alpha, u + lean * 0.5f, 0.99f - len * 0.5f, u + lean, 0.99f - len, 1.2f,
                   blade);
        }
    }
    return out;
}

}  // namespace assets::village
