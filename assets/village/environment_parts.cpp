/*
 * Runs the part makers in turn and joins their results, in list order, into one vector.
 */
#include "assets/village/forest_edge.hpp"
#include "assets/village/parts.hpp"
#include "assets/village/view_closing.hpp"

namespace assets::village {

std::vector<Part> environmentParts() {
    std::vector<Part> parts;
    for (auto make :
         {groundParts, hutParts, fenceParts, propParts, treeParts, forestEdgeParts, outskirtParts}) {
        // The returned vector lives until this loop ends, so its parts can be moved out.
        for (Part& p : make()) {
            parts.push_back(std::move(p));
        }
    }
    return parts;
}

}  // namespace assets::village
