#include "assets/pictures/digit_pictures.hpp"

#include "assets/glyphs/stroke_font.hpp"
#include "assets/image/glow.hpp"

namespace assets {
namespace {

// Every glyph shares one cap line and baseline: ink from row 8 to row 56, so a clock line sits
// straight and the colon and dot line up with the digits.
constexpr float kPen = 6.8f;
constexpr float kCapLine = 8.0f + kPen / 2.0f;
constexpr float kHeight = 48.0f - kPen;

}  // namespace

Canvas paintDigit(char glyph) {
    Canvas out(kDigitPictureSize, kDigitPictureSize, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    const StrokeGlyph* g = strokeGlyph(glyph);
    if (g == nullptr) {
        return out;
    }
    Lettering style;
    style.size = kHeight;
    style.penWidth = kPen;
    Canvas ink(kDigitPictureSize, kDigitPictureSize);
    const float left = static_cast<float>(kDigitPictureSize) / 2.0f - g->width * kHeight / 2.0f;
    drawGlyph(ink, *g, {left, kCapLine}, style, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
    addBloom(out, ink, 1.8f, 0.32f);
    compositeOver(out, ink);
    return out;
}

std::vector<DigitPicture> makeDigitPictures() {
    struct Name {
        const char* file;
        char glyph;
    };
    static constexpr Name kNames[] = {
        {"digit_0.jpg", '0'}, {"digit_1.jpg", '1'},   {"digit_2.jpg", '2'},    {"digit_3.jpg", '3'},
        {"digit_4.jpg", '4'}, {"digit_5.jpg", '5'},   {"digit_6.jpg", '6'},    {"digit_7.jpg", '7'},
        {"digit_8.jpg", '8'}, {"digit_9.jpg", '9'},   {"digit_A.jpg", 'A'},    {"digit_M.jpg", 'M'},
        {"digit_P.jpg", 'P'}, {"digit_dot.jpg", '.'}, {"digit_ddot.jpg", ':'},
    };
    std::vector<DigitPicture> out;
    for (const Name& n : kNames) {
        out.push_back({n.file, n.glyph, paintDigit(n.glyph)});
    }
    return out;
}

}  // namespace assets
