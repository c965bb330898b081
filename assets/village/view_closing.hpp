#pragma once

#include <cstddef>
#include <vector>

#include "assets/village/parts.hpp"
#include "assets/village/set_pieces.hpp"

// The outskirts: where a shot's view still runs on past the far plane over the land, set pieces
// close it between 520 and 890 from the camera: fir clumps where the view passes high over the
// ground, hedgerows lower down, dry-stone walls lowest, with woodpiles and bushes beside them.
// Nothing rises into the cameras' or flyers' ways, a sight line or the crow's sky.
namespace assets::village {

struct ClosingFigures {
    int rays = 0;    // open rays found before any piece stood
    int closed = 0;  // of them, closed by a piece
    int clumps = 0, hedges = 0, walls = 0;
    std::size_t triangles = 0;
};

// Closes the views of the shots numbered in `shots` (0 for track 8) into `pieces`.
ClosingFigures closeViews(const std::vector<std::size_t>& shots, SetPieces& pieces);

// Closes the views of the open-country shots into `pieces`: first the pumpkin patch, the crow's
// close shot, down the lane and the road north, then on their own the graveyard and the patch
// under the moon, so the later leave the earlier's pieces where they stood.
ClosingFigures closeOutskirts(SetPieces& pieces);

// The village's outskirts for the open-country shots.
std::vector<Part> outskirtParts();

}  // namespace assets::village
