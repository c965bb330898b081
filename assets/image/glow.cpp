/*
 * Adds soft light to a canvas, either as a painted halo or as bloom made from a blurred picture.
 * addGlow() computes a falloff for each pixel in reach and passes it to Canvas::add(). addBloom()
 * blurs its source with blurred(), which takes its weights from gaussianKernel(), and adds the
 * result straight to the target's premultiplied channels.
 */
#include "assets/image/glow.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assets {

void addGlow(Canvas& canvas, Vec2 centre, float radius, const Rgba& colour, float intensity) {
    addGlow(canvas, centre, radius, radius, colour, intensity);
}

void addGlow(Canvas& canvas, Vec2 centre, float rx, float ry, const Rgba& colour, float intensity) {
    // The visited box is cut to the canvas. A glow wholly outside leaves a start beyond its end,
    // so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - rx)));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(centre.x + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - ry)));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(std::ceil(centre.y + ry)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The half shifts to the pixel's centre; dividing by the radii turns the ellipse into
            // a unit circle, so rx and ry must not be zero.
            const float dx = (static_cast<float>(x) + 0.5f - centre.x) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - centre.y) / ry;
            const float d2 = dx * dx + dy * dy;
            // Needed because the squared rim term would grow again beyond the edge.
            if (d2 >= 1.0f) {
                continue;
            }
            // (1 - d^2)^2 times a Gaussian-like core: bright middle, long soft tail, zero at the rim.
            const float rim = (1.0f - d2) * (1.0f - d2);
            // 0.35 and 0.65 add up to 1, so the centre gets the full intensity. Halfway out, d2 =
            // 0.25: rim = 0.5625, the core is 0.35 + 0.65 * 0.223 = 0.495, and the falloff is
            // 0.28.
            const float falloff = rim * (0.35f + 0.65f * std::exp(-6.0f * d2));
            canvas.add(x, y, colour, intensity * falloff);
        }
    }
}

namespace {

std::vector<float> gaussianKernel(float sigma) {
    // Three sigmas hold nearly all of the curve: sigma 1.5 gives radius 5 and 11 weights. Sigma
    // must be positive, which blurred() ensures.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0f)));
    std::vector<float> k(static_cast<std::size_t>(radius) * 2 + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float v = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        k[static_cast<std::size_t>(i + radius)] = v;
        sum += v;
    }
    // Dividing by the sum makes the weights total 1, so a flat area keeps its brightness despite
    // the cut tails.
    for (float& v : k) {
        v /= sum;
    }
    return k;
}

}  // namespace

Canvas blurred(const Canvas& source, float sigma) {
    if (sigma <= 0.0f || source.width() == 0 || source.height() == 0) {
        return source;
    }
    const std::vector<float> k = gaussianKernel(sigma);
    const int radius = static_cast<int>(k.size() / 2);
    const int w = source.width();
    const int h = source.height();
    // Blurs along rows into `pass`, then along columns into `out`. The passes need separate
    // buffers because a pixel's neighbours must still hold their unblurred values. With radius 5
    // this reads 22 samples per pixel rather than 121.
    Canvas pass(w, h);
    Canvas out(w, h);
    const std::vector<float>& in = source.data();
    std::vector<float>& mid = pass.data();
    std::vector<float>& dst = out.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int i = -radius; i <= radius; ++i) {
                // Clamping the coordinate keeps the total weight at 1 near the border, where
                // skipping samples would darken the edge.
                const int sx = std::clamp(x + i, 0, w - 1);
                const float* p = &in[(static_cast<std::size_t>(y) * w + sx) * 4];
                const float kv = k[static_cast<std::size_t>(i + radius)];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * kv;
                }
            }
            std::copy(sum, sum + 4, &mid[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int i = -radius; i <= radius; ++i) {
                const int sy = std::clamp(y + i, 0, h - 1);
                // Reads the result of the first pass, not the source; otherwise the horizontal
                // blur would be lost.
                const float* p = &mid[(static_cast<std::size_t>(sy) * w + x) * 4];
                const float kv = k[static_cast<std::size_t>(i + radius)];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * kv;
                }
            }
            std::copy(sum, sum + 4, &dst[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
    }
    return out;
}

void addBloom(Canvas& target, const Canvas& source, float sigma, float strength) {
    if (target.width() != source.width() || target.height() != source.height()) {
        return;
    }
    // The blur is finished in its own canvas before the target changes, so source and target may
    // be the same canvas.
    const Canvas soft = blurred(source, sigma);
    const std::vector<float>& s = soft.data();
    std::vector<float>& t = target.data();
    for (std::size_t i = 0; i < t.size(); i += 4) {
        t[i] += s[i] * strength;
        t[i + 1] += s[i + 1] * strength;
        t[i + 2] += s[i + 2] * strength;
        // Alpha fills only part of what is still clear: 0.5 with an added 0.4 gives 0.5 + 0.4 *
        // 0.5 = 0.7. The minimum matters for strengths above 1.
        t[i + 3] = std::min(1.0f, t[i + 3] + s[i + 3] * strength * (1.0f - t[i + 3]));
    }
}

}  // namespace assets
