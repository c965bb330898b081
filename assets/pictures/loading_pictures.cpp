/*
 * Paints the loading screen's pictures: a title plate, a single clear pixel and a village
 * background. The plate is drawn at four times its size and averaged down, layer by layer: panel,
 * frame line, glow, title, small text. The background fills in a VillageLayout, has the village
 * painter render it wide, and squeezes the result into a square.
 */
#include "assets/pictures/loading_pictures.hpp"

#include "assets/glyphs/stroke_font.hpp"
#include "assets/image/glow.hpp"
#include "assets/image/gradient.hpp"
#include "assets/image/shapes.hpp"
#include "assets/pictures/night_village.hpp"

namespace assets {

Canvas paintTitlePlate() {
    constexpr int kScale = 4;
    const float s = static_cast<float>(kScale);
    Canvas plate(kTitlePlateWidth * kScale, kTitlePlateHeight * kScale);
    const Box box{10 * s, 18 * s, 246 * s, 112 * s};
    fillRoundedBox(plate, box, 14 * s, fromHex(0x070b18, 0.78f), s);
    // Taking the absolute value turns the filled box into an outline. It runs 3 final pixels
    // inside the plate's edge and is 0.7 to either side of that line, so 1.4 pixels wide.
    fillShape(
        plate, box,
        [&](Vec2 p) { return std::abs(signedDistanceRoundedBox(p, box, 14 * s) + 3 * s) - 0.7f * s; },
        fromHex(0xc98a3a, 0.85f), s);

    Lettering title;
    title.size = 36 * s;
    title.penWidth = 5.2f * s;
    title.spacing = 0.2f;
    title.slant = 0.08f;
    const char* kTitle = "Gravemoor";
    const float titleWidth = textWidth(kTitle, title);
    Canvas ink(plate.width(), plate.height());
    const Vec2 titleAt{(plate.width() - titleWidth) * 0.5f, 30 * s};
    drawText(ink, kTitle, titleAt, title, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
    // An ember glow behind the letters, then the letters in a candle gradient.
    const Canvas halo = blurred(ink, 4.0f * s);
    std::vector<float>& p = plate.data();
    const std::vector<float>& hv = halo.data();
    const Rgba ember = fromHex(0xff7a1a);
    // Pixels are four floats with alpha last, and ink was made the plate's size so that one index
    // serves both pictures. A halo alpha of 0.5 gives a = 0.45, which lifts a plate alpha of 0.78
    // to 0.45 + 0.78 * 0.55 = 0.879.
    for (std::size_t i = 0; i < p.size(); i += 4) {
        const float a = std::min(1.0f, hv[i + 3] * 0.9f);
        p[i] = ember.r * a + p[i] * (1.0f - a);
        p[i + 1] = ember.g * a + p[i + 1] * (1.0f - a);
        p[i + 2] = ember.b * a + p[i + 2] * (1.0f - a);
        p[i + 3] = a + p[i + 3] * (1.0f - a);
    }
    const Paint candle =
        linearGradient({0.0f, titleAt.y}, {0.0f, titleAt.y + title.size},
                       {{0.0f, fromHex(0xffe7a0)}, {0.6f, fromHex(0xffa43a)}, {1.0f, fromHex(0xe8661a)}});
    // The white lettering serves only as a mask here: its alpha is the coverage and the gradient
    // supplies the colour.
    for (int y = 0; y < plate.height(); ++y) {
        for (int x = 0; x < plate.width(); ++x) {
            const float coverage = ink.pixel(x, y).a;
            if (coverage > 0.0f) {
                plate.blend(x, y, candle({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}),
                            coverage);
            }
        }
    }

    Lettering small;
    small.size = 15 * s;
    small.penWidth = 2.2f * s;
    small.spacing = 0.34f;
    const char* kLoading = "Loading...";
    const float loadingWidth = textWidth(kLoading, small);
    drawText(plate, kLoading, {(plate.width() - loadingWidth) * 0.5f, 84 * s}, small, fromHex(0xc8d4f0));
    return downsample(plate, kScale);
}

Canvas paintClearCell() {
    return Canvas(1, 1);
}

Canvas paintLoadingBackground() {
    VillageLayout layout;
    layout.sky.horizon = 0.66f;
    layout.sky.moon = {0.7f, 0.2f};
    layout.sky.moonRadius = 0.085f;
    layout.sky.starDensity = 1.2f;
    layout.sky.seed = 483;
    layout.hutX = 0.3f;
    layout.hutBase = 0.7f;
    layout.hutHeight = 0.4f;
    layout.pumpkin = {0.6f, 0.86f};
    layout.pumpkinRadius = 0.06f;
    layout.roadBottomX = 0.48f;
    layout.roadBottomWidth = 0.32f;
    layout.fog = 1.4f;
    layout.graves = 4;
    layout.treeX = 0.9f;
    layout.seed = 4830;
    // Painted 16:9 and squeezed square: the loader stretches it over the whole screen.
    const Canvas wide = paintVillageStill(kLoadingBackgroundSize * 16 / 9, kLoadingBackgroundSize, layout, 2);
    // The wide picture is 512 * 16 / 9 = 910 pixels across after integer division. The moon, about
    // 87 pixels high, is therefore about 49 wide in the square until the screen stretches it back.
    return resized(wide, kLoadingBackgroundSize, kLoadingBackgroundSize);
}

}  // namespace assets
