#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scaled(const Rgba& c, float k);  // colour channels times k, alpha kept
Rgba withAlpha(const Rgba& c, float a);
Rgba fromHex(std::uint32_t rgb, float a = 1.0f);  // 0xRRGGBB

// A float picture, rows top first. Pixels are kept premultiplied so that painting onto a
// transparent canvas (icons, title plates) composes the same way as onto an opaque one.
class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, const Rgba& fill = Rgba{0.0f, 0.0f, 0.0f, 0.0f});

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Straight-alpha colour of a pixel; outside the canvas: transparent black.
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, const Rgba& c);

    // Source-over with `coverage` (0..1) scaling the colour's alpha.
    void blend(int x, int y, const Rgba& c, float coverage = 1.0f);
    // Light added on top (glows, stars): rgb += c.rgb * k; alpha grows toward opaque by k * c.a.
    void add(int x, int y, const Rgba& c, float k = 1.0f);
    // Multiplies the colour (not the alpha) by `k`: shadows and vignettes.
    void darken(int x, int y, float k);

    void fill(const Rgba& c);

    // Raw premultiplied channels, four floats per pixel.
    const std::vector<float>& data() const { return data_; }
    std::vector<float>& data() { return data_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> data_;
};

// `layer` (same size) painted over `target` with source-over.
void compositeOver(Canvas& target, const Canvas& layer);

// The average of each `factor` x `factor` block: pictures are painted large and shrunk, which
// anti-aliases every edge, star and stroke alike.
Canvas downsample(const Canvas& source, int factor);

// Area-averaging resample to any size (each output pixel averages the input area it covers).
Canvas resized(const Canvas& source, int width, int height);

// 8-bit straight-alpha channels, RGBA order, rows top first. Values are rounded, never dithered,
// so the result depends on nothing but the canvas.
std::vector<std::uint8_t> toRgba8(const Canvas& canvas);

}  // namespace assets
