#include "assets/village/surfaces.hpp"

#include <algorithm>
#include <cmath>

#include "assets/image/jpeg_writer.hpp"
#include "assets/image/noise.hpp"
#include "assets/village/surface_painters.hpp"

namespace assets::village {

namespace {

struct Entry {
    const char* name;
    int size;
    bool alpha;
};

// Sizes follow how close the camera comes: the lane, the grass and the hut are seen at a few
// metres, bark and stones a little farther, glows are soft anyway.
constexpr Entry kTable[kSurfaceCount] = {
    {"EnvGrass.jpg", 512, false},     {"EnvMud.jpg", 512, false},         {"EnvPlanks.jpg", 512, false},
    {"EnvShingles.jpg", 512, false},  {"EnvStone.jpg", 256, false},       {"EnvBark.jpg", 256, false},
    {"EnvFirNeedles.tga", 256, true}, {"EnvPumpkinSkin.jpg", 256, false}, {"EnvEmber.jpg", 64, false},
    {"EnvIron.jpg", 128, false},      {"EnvHeadstone.jpg", 256, false},   {"EnvRock.jpg", 256, false},
    {"EnvWindow.jpg", 128, false},    {"EnvDryGrass.tga", 256, true},     {"EnvSoil.jpg", 256, false},
    {"EnvMist.tga", 128, true},
};

}  // namespace

bool isSelfLit(Surface s) {
    return s == kEmber || s == kWindow || s == kMist;
}

std::string surfaceName(Surface s) {
    return kTable[s].name;
}

SurfacePicture surfacePicture(Surface s) {
    const Entry& e = kTable[s];
    SurfacePicture out{e.name, e.size, {}};
    if (e.alpha) {
        const CutOut picture = paintCutOut(s, e.size);
        out.bytes = encodeTgaWithAlpha(picture.colour, picture.alpha);
    } else {
        out.bytes = encodeJpeg(paintSurface(s, e.size), {90, true});
    }
    return out;
}

}  // namespace assets::village
