/*
 * Stores a picture as premultiplied floats and does the pixel work on it: painting, layering,
 * shrinking, resampling and export to bytes. Colours come in with straight alpha, are multiplied
 * by it when written, and are divided by it again in pixel() and toRgba8(). The steps in between
 * combine the premultiplied numbers directly, so averages are weighted by alpha. Colour is not
 * limited to 0..1 while painting; that happens in toRgba8().
 */
#include "assets/image/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace assets {

// Alpha is interpolated like the colours, on straight values. `t` is not clamped, so a value
// outside 0..1 extrapolates.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba scaled(const Rgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba withAlpha(const Rgba& c, float a) {
    return {c.r, c.g, c.b, a};
}

// Bits above the low 24 are masked off. 0xFF8000 gives r = 255/255 = 1, g = 128/255 = 0.502, b =
// 0.
Rgba fromHex(std::uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Negative sizes become 0. data_ is sized from the clamped members, so width_ and height_ must
// stay declared before it.
Canvas::Canvas(int width, int height, const Rgba& fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      data_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    this->fill(fill);
}

Rgba Canvas::pixel(int x, int y) const {
    if (!contains(x, y)) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // A clear pixel has no colour to recover, and dividing by its alpha would give infinities or
    // NaN.
    if (p[3] <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::setPixel(int x, int y, const Rgba& c) {
    if (!contains(x, y)) {
        return;
    }
    // The cast comes before the multiplication so that the index is computed in size_t and cannot
    // overflow int.
    float* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Replaces the pixel outright, alpha included; blend() is the one that keeps what lies below.
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    if (!contains(x, y)) {
        return;
    }
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) {
        return;
    }
    float* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Half-covered white over opaque black: a = 0.5 and keep = 0.5, so each colour becomes 1 * 0.5
    // + 0 * 0.5 = 0.5 and alpha 0.5 + 1 * 0.5 = 1.
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::add(int x, int y, const Rgba& c, float k) {
    if (!contains(x, y) || k <= 0.0f) {
        return;
    }
    float* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Only alpha is clamped. The colour sums below may pass 1, so overlapping lights keep
    // accumulating.
    const float a = std::clamp(c.a * k, 0.0f, 1.0f);
    p[0] += c.r * c.a * k;
    p[1] += c.g * c.a * k;
    p[2] += c.b * c.a * k;
    p[3] = a + p[3] * (1.0f - a);
}

void Canvas::darken(int x, int y, float k) {
    if (!contains(x, y)) {
        return;
    }
    float* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] *= k;
    p[1] *= k;
    p[2] *= k;
}

// data_ holds exactly four floats per pixel, which keeps i + 3 in range here and in the other
// loops that step by 4.
void Canvas::fill(const Rgba& c) {
    for (std::size_t i = 0; i < data_.size(); i += 4) {
        data_[i] = c.r * c.a;
        data_[i + 1] = c.g * c.a;
        data_[i + 2] = c.b * c.a;
        data_[i + 3] = c.a;
    }
}

void compositeOver(Canvas& target, const Canvas& layer) {
    // Both buffers are walked with one index, so a size mismatch leaves the target untouched.
    if (target.width() != layer.width() || target.height() != layer.height()) {
        return;
    }
    std::vector<float>& t = target.data();
    const std::vector<float>& l = layer.data();
    for (std::size_t i = 0; i < t.size(); i += 4) {
        const float keep = 1.0f - std::clamp(l[i + 3], 0.0f, 1.0f);
        for (int c = 0; c < 4; ++c) {
            // With premultiplied data one formula serves colour and alpha alike; `keep` depends on
            // the layer's alpha alone.
            t[i + c] = l[i + c] + t[i + c] * keep;
        }
    }
}

Canvas downsample(const Canvas& source, int factor) {
    if (factor <= 1) {
        return source;
    }
    // Integer division drops an incomplete last column or row: 5 x 5 with factor 2 gives 2 x 2,
    // and the fifth column and row are not read.
    Canvas out(source.width() / factor, source.height() / factor);
    const float norm = 1.0f / static_cast<float>(factor * factor);
    const std::vector<float>& in = source.data();
    std::vector<float>& dst = out.data();
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < factor; ++sy) {
                const std::size_t row = static_cast<std::size_t>(y * factor + sy) * source.width();
                for (int sx = 0; sx < factor; ++sx) {
                    const float* p = &in[(row + static_cast<std::size_t>(x * factor + sx)) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            float* q = &dst[(static_cast<std::size_t>(y) * out.width() + x) * 4];
            for (int c = 0; c < 4; ++c) {
                q[c] = sum[c] * norm;
            }
        }
    }
    return out;
}

namespace {

// Weights of the input cells [i, i+1) that overlap the output cell `o` of a `from` -> `to` resample.
struct Span {
    int first;
    std::vector<float> weights;
};

// Output cell o covers [o * scale, (o + 1) * scale) of the input, and each weight is the share of
// that stretch lying in one input cell. For 3 -> 2 the scale is 1.5: cell 0 starts at 0 with
// weights 0.667 and 0.333, cell 1 starts at 1 with 0.333 and 0.667. Weights of a cell add up to 1,
// which keeps brightness. `to` must be positive.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / static_cast<double>(to);
    for (int o = 0; o < to; ++o) {
        const double a = o * scale;
        const double b = (o + 1) * scale;
        Span& s = out[static_cast<std::size_t>(o)];
        s.first = static_cast<int>(std::floor(a));
        // The test against `from` stops a rounded-up `b` from reaching past the last input cell.
        for (int i = s.first; i < from && i < b; ++i) {
            const double overlap = std::min<double>(b, i + 1) - std::max<double>(a, i);
            s.weights.push_back(static_cast<float>(overlap / scale));
        }
    }
    return out;
}

}  // namespace

Canvas resized(const Canvas& source, int width, int height) {
    // An empty request or source gives a transparent canvas of the requested size, and spans() is
    // not asked to divide by zero.
    if (width <= 0 || height <= 0 || source.width() == 0 || source.height() == 0) {
        return Canvas(std::max(width, 0), std::max(height, 0));
    }
    const std::vector<Span> xs = spans(source.width(), width);
    const std::vector<Span> ys = spans(source.height(), height);
    // Columns are resampled first, into a canvas of the new width and old height, then rows. Area
    // weights are the product of the two, so two short passes equal one over the whole rectangle.
    Canvas across(width, source.height());
    const std::vector<float>& in = source.data();
    std::vector<float>& mid = across.data();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& s = xs[static_cast<std::size_t>(x)];
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (std::size_t k = 0; k < s.weights.size(); ++k) {
                const float* p = &in[(static_cast<std::size_t>(y) * source.width() + s.first + k) * 4];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * s.weights[k];
                }
            }
            std::copy(sum, sum + 4, &mid[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    Canvas out(width, height);
    std::vector<float>& dst = out.data();
    for (int y = 0; y < height; ++y) {
        const Span& s = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (std::size_t k = 0; k < s.weights.size(); ++k) {
                // Here the weights run down a column, so k steps by whole rows of the intermediate
                // canvas.
                const float* p = &mid[((s.first + k) * static_cast<std::size_t>(width) + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * s.weights[k];
                }
            }
            std::copy(sum, sum + 4, &dst[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    return out;
}

std::vector<std::uint8_t> toRgba8(const Canvas& canvas) {
    const std::vector<float>& in = canvas.data();
    std::vector<std::uint8_t> out(in.size());
    auto quantise = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < in.size(); i += 4) {
        const float a = std::clamp(in[i + 3], 0.0f, 1.0f);
        // Zero alpha yields black rather than a division by zero. Undoing the premultiplication
        // comes before rounding, so faint pixels keep their colour precision.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        out[i] = quantise(in[i] * inv);
        out[i + 1] = quantise(in[i + 1] * inv);
        out[i + 2] = quantise(in[i + 2] * inv);
        out[i + 3] = quantise(a);
    }
    return out;
}

}  // namespace assets
