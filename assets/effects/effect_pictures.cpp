/*
 * Gathers the effect textures into one list of archive path, encoded bytes and preview. The
 * painters return raw texels, and two helpers finish them: the Targa one encodes those texels
 * directly, which keeps the colour under zero alpha, while the JPEG one encodes the canvas made
 * from them. Entries come out in a fixed order, with the flares and eye frames following their
 * tables.
 */
#include "assets/effects/effect_pictures.hpp"

#include "assets/effects/eye_pictures.hpp"
#include "assets/effects/puff_pictures.hpp"
#include "assets/effects/spark_pictures.hpp"
#include "assets/image/jpeg_writer.hpp"

namespace assets::effects {

namespace {

constexpr int kJpegQuality = 92;

EffectPicture asTga(std::string path, const TexelPicture& picture) {
    return {std::move(path), encodeTga(picture), toCanvas(picture)};
}

EffectPicture asJpeg(std::string path, const TexelPicture& picture) {
    Canvas canvas = toCanvas(picture);
    // Encoding reads the canvas before it is moved into the result, so these two steps must keep
    // their order.
    std::vector<std::uint8_t> bytes = encodeJpeg(canvas, {kJpegQuality, true});
    return {std::move(path), std::move(bytes), std::move(canvas)};
}

struct Flare {
    const char* name;
    std::uint32_t colour;
};

constexpr Flare kFlares[] = {
    {"blue", 0x3f7bff}, {"red", 0xff3a22}, {"green", 0x3cff52}, {"yellow", 0xffd832}};

struct EyeFrame {
    const char* file;
    float openness;
};

// From wide open to shut.
constexpr EyeFrame kEyeFrames[] = {{"eye02.tga", 1.0f},
                                   {"eye03.tga", 0.68f},
                                   {"eye04.tga", 0.4f},
                                   {"eye05.tga", 0.16f},
                                   {"eye06.tga", 0.0f}};

}  // namespace

std::vector<EffectPicture> effectPictures() {
    std::vector<EffectPicture> out;
    out.push_back(asTga("Texture/Smoke.tga", paintSmokePuff()));
    out.push_back(asTga("Texture/Fog.tga", paintFogBank()));
    out.push_back(asJpeg("Texture/particle.jpg", paintFlame()));
    // Seeds follow table order, blue 5201 to yellow 5204, so reordering kFlares changes the
    // painted bytes.
    std::uint32_t seed = 5201u;
    for (const Flare& f : kFlares) {
        out.push_back(
            asJpeg(std::string("Texture/FLARE_") + f.name + ".jpg", paintFlare(fromHex(f.colour), seed++)));
    }
    for (const EyeFrame& e : kEyeFrames) {
        out.push_back(asTga(std::string("Texture/eyes/") + e.file, paintEyePair(e.openness)));
    }
    out.push_back(asTga("Texture/Eye.tga", paintSkullEyeGlow()));
    return out;
}

}  // namespace assets::effects
