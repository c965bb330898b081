#pragma once

#include <vector>

#include "assets/scene_data/track_definition.hpp"
#include "scene/evd_format.hpp"

namespace assets::scene_data {

// The 3n + 1 points of a track: every key followed by the two Bezier handles towards the next.
// A handle leaves a key along the line from the key before to the key after, a third of the way
// to its neighbour, so the path runs through every key without a kink and without overshooting
// between keys far apart. An open track's ends aim straight at their neighbours; a loop is closed
// with the first key repeated, its handles in line through it. Speeds, pauses and look targets
// ride on the keys; handles carry the speed of the key before them and no target.
std::vector<scene::evd::PointRecord> trackPoints(const TrackDefinition& track);

}  // namespace assets::scene_data
