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
    {"Village\\Grass.jpg", 512, false},     {"Village\\Mud.jpg", 512, false},
    {"Village\\Planks.jpg", 512, false},    {"Village\\Shingles.jpg", 512, false},
    {"Village\\Stone.jpg", 512, false},     {"Village\\Bark.jpg", 256, false},
    {"Village\\FirNeedles.tga", 256, true}, {"Village\\PumpkinSkin.jpg", 256, false},
    {"Village\\Ember.jpg", 64, false},      {"Village\\Iron.jpg", 128, false},
    {"Village\\Headstone.jpg", 256, false}, {"Village\\Rock.jpg", 256, false},
    {"Village\\Window.jpg", 128, false},    {"Village\\DryGrass.tga", 256, true},
};

}  // namespace

bool isSelfLit(Surface s) {
    return s == kEmber || s == kWindow;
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
