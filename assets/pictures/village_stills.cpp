/*
 * Fills in a VillageLayout for each of two small stills and has paintVillageStill paint it four
 * times larger and shrink it.
 */
#include "assets/pictures/village_stills.hpp"

#include "assets/pictures/night_village.hpp"

namespace assets {

Canvas paintPreviewStill() {
    VillageLayout layout;
    layout.sky.seed = 432;
    layout.seed = 7;
    return paintVillageStill(kPreviewWidth, kPreviewHeight, layout, 4);
}

// Fields not set here, such as fog, roadBottomWidth and deadTree, keep the defaults of
// VillageLayout, so changing a default changes this picture too.
Canvas paintDialogPicture() {
    VillageLayout layout;
    layout.sky.horizon = 0.68f;
    layout.sky.moon = {0.22f, 0.2f};
    layout.sky.moonRadius = 0.08f;
    layout.sky.seed = 434;
    layout.hutX = 0.68f;
    layout.hutBase = 0.71f;
    layout.hutHeight = 0.44f;
    layout.pumpkin = {0.26f, 0.85f};
    layout.pumpkinRadius = 0.07f;
    layout.roadBottomX = 0.5f;
    layout.graves = 0;
    layout.treeX = 0.06f;
    layout.eyes = false;
    layout.seed = 4340;
    return paintVillageStill(kDialogPictureWidth, kDialogPictureHeight, layout, 4);
}

}  // namespace assets
